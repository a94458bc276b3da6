// Deferred requests: a change of state or of the running mission asked during a frame and run by
// the application manager at the start of its next update.
#pragma once

#include <cstdint>

class GestorAplicacion;

class PeticionAplicacion {
public:
    PeticionAplicacion() = default;
    virtual ~PeticionAplicacion() = default;
    PeticionAplicacion(const PeticionAplicacion&) = delete;
    PeticionAplicacion& operator=(const PeticionAplicacion&) = delete;

    virtual void Run(GestorAplicacion&) {}
    // A request that answers true to either is not replaced by the replaceable-only requests.
    virtual bool IsFinMision() const { return false; }
    virtual bool IsMensaje() const { return false; }
};

// A heap copy of a text kept by a request; null stays null.
class TextoPeticion {
public:
    explicit TextoPeticion(const char* texto);
    ~TextoPeticion();
    TextoPeticion(const TextoPeticion&) = delete;
    TextoPeticion& operator=(const TextoPeticion&) = delete;
    const char* Get() const { return texto_; }
    // False when a text was given but could not be copied.
    bool Ok() const { return ok_; }

private:
    char* texto_ = nullptr;
    bool ok_ = true;
};

class PeticionCargaMision : public PeticionAplicacion {
public:
    PeticionCargaMision(const char* nuevoDirectorio, const char* nuevoNombre, bool nuevoPrevia)
        : nombre(nuevoNombre), directorio(nuevoDirectorio), previa(nuevoPrevia) {}
    void Run(GestorAplicacion& g) override;
    TextoPeticion nombre, directorio;
    bool previa;
};

class PeticionCargaMisionRed : public PeticionAplicacion {
public:
    PeticionCargaMisionRed(const char* nuevoDirectorio, const char* nuevoNombre)
        : nombre(nuevoNombre), directorio(nuevoDirectorio) {}
    void Run(GestorAplicacion& g) override;
    TextoPeticion nombre, directorio;
};

class PeticionGrabaDemo : public PeticionAplicacion {
public:
    PeticionGrabaDemo(const char* nuevoDirectorio, const char* nuevoNombre, const char* nuevoFichero, bool nuevoA,
                      bool nuevoB, bool nuevaPregunta)
        : nombre(nuevoNombre), directorio(nuevoDirectorio), fichero(nuevoFichero), a(nuevoA), b(nuevoB),
          pregunta(nuevaPregunta) {}
    void Run(GestorAplicacion& g) override;
    TextoPeticion nombre, directorio, fichero;
    bool a, b, pregunta;
};

class PeticionReproduceDemo : public PeticionAplicacion {
public:
    PeticionReproduceDemo(const char* fichero, const char* carpeta, const uint8_t opciones[5]);
    void Run(GestorAplicacion& g) override;
    TextoPeticion fichero, carpeta;
    uint8_t opciones[5] = {};
};

class PeticionMensaje : public PeticionAplicacion {
public:
    PeticionMensaje(const char* nuevoScript, int32_t nuevoVuelta) : script(nuevoScript), vuelta(nuevoVuelta) {}
    void Run(GestorAplicacion& g) override;
    bool IsMensaje() const override { return true; }
    TextoPeticion script;
    int32_t vuelta;
};

class PeticionTutorial : public PeticionAplicacion {
public:
    explicit PeticionTutorial(const char* nuevoScript) : script(nuevoScript) {}
    void Run(GestorAplicacion& g) override;
    TextoPeticion script;
};

class PeticionFinMision : public PeticionAplicacion {
public:
    PeticionFinMision(int32_t nuevoTipo, const char* nuevoTexto) : tipo(nuevoTipo), texto(nuevoTexto) {}
    void Run(GestorAplicacion& g) override;
    int32_t tipo;
    TextoPeticion texto;
};

class PeticionFinMisionDatos : public PeticionAplicacion {
public:
    PeticionFinMisionDatos(int32_t tipo, const char* texto, const int32_t valores[9]);
    void Run(GestorAplicacion& g) override;
    bool IsFinMision() const override { return true; }
    int32_t tipo;
    TextoPeticion texto;
    int32_t valores[9] = {};
};

class PeticionCargaPartida : public PeticionAplicacion {
public:
    explicit PeticionCargaPartida(const char* nuevoFichero, bool cuenta = true)
        : fichero(nuevoFichero), cuentaCarga(cuenta) {}
    void Run(GestorAplicacion& g) override;
    TextoPeticion fichero;
    bool cuentaCarga; // whether the load counts in the mission's score
};

class PeticionCargaPartidaRed : public PeticionAplicacion {
public:
    explicit PeticionCargaPartidaRed(const char* nuevoFichero) : fichero(nuevoFichero) {}
    void Run(GestorAplicacion& g) override;
    TextoPeticion fichero; // the network runner decides what is loaded
};

class PeticionGrabaPartida : public PeticionAplicacion {
public:
    explicit PeticionGrabaPartida(const char* nuevoFichero) : fichero(nuevoFichero) {}
    void Run(GestorAplicacion& g) override;
    TextoPeticion fichero;
};

class PeticionGrabaPartidaRed : public PeticionAplicacion {
public:
    explicit PeticionGrabaPartidaRed(const char* nuevoFichero) : fichero(nuevoFichero) {}
    void Run(GestorAplicacion& g) override;
    TextoPeticion fichero; // the network runner decides what is saved
};

class PeticionCambiaEstado : public PeticionAplicacion {
public:
    explicit PeticionCambiaEstado(int32_t nuevoEstado) : estado(nuevoEstado) {}
    void Run(GestorAplicacion& g) override;
    int32_t estado;
};

class PeticionPausa : public PeticionAplicacion {
public:
    void Run(GestorAplicacion& g) override;
};

class PeticionInterludio : public PeticionAplicacion {
public:
    PeticionInterludio(const char* nuevoNombre, const int32_t* par)
        : nombre(nuevoNombre), a(par ? par[0] : 0), b(par ? par[1] : 0) {}
    void Run(GestorAplicacion& g) override;
    TextoPeticion nombre;
    int32_t a, b;
};

class PeticionCalibracion : public PeticionAplicacion {
public:
    explicit PeticionCalibracion(bool repite = false) : sigue(repite) {}
    void Run(GestorAplicacion& g) override;
    bool sigue; // the calibration mission ended early: loaded again, its frames timed so far kept
};

// The calibration timed: its mission goes and the main menu follows.
class PeticionFinCalibracion : public PeticionAplicacion {
public:
    void Run(GestorAplicacion& g) override;
};
