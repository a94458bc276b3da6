// An interlude: a window over the game view with a background picture and a few 3D characters
// that start named animation sequences on a timetable read from DATA\INTERLUDIOS\.
#pragma once

#include "Pantalla/Briefing/ReproductorBriefing.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class EscenaInterludio;
class GEAnimacion3d;
class GEBitmap;
class GELibreriaGrafica;
class GEObjetoAnimCache;

// The longest interlude and graphic library file names (the path is built in 100 bytes).
constexpr int32_t kMaxNombreInterludio = 82;

struct PersonajeInterludio {
    PersonajeInterludio();
    ~PersonajeInterludio();
    PersonajeInterludio(const PersonajeInterludio&) = delete;
    PersonajeInterludio& operator=(const PersonajeInterludio&) = delete;

    std::string nombre;
    float x = 0.0f, y = 0.0f;
    uint32_t angulo = 0;
    std::unique_ptr<GEAnimacion3d> animacion;
    std::unique_ptr<GEObjetoAnimCache> objeto;
    bool loop = false;
};

class EntradaGuionInterludio {
public:
    virtual ~EntradaGuionInterludio() = default;
    // Reads the parameter record; non-zero on failure.
    virtual int Init(EscenaInterludio*, const NodoMsb*) { return 0; }
    virtual void Libera() {}
    // True when the entry is done.
    virtual bool Ejecuta() { return true; }

    bool cargada = false;
    EscenaInterludio* escena = nullptr;
    int32_t tick = 0;
};

class EntradaLanzaSecuencia : public EntradaGuionInterludio {
public:
    int Init(EscenaInterludio* e, const NodoMsb* p) override;
    bool Ejecuta() override;

    bool loop = false;
    PersonajeInterludio* personaje = nullptr;
    std::string secuencia;
};

class GuionInterludio {
public:
    // Builds the entries of a script list; non-zero at the first that fails.
    int Load(EscenaInterludio* e, const NodoMsb* lista);
    // One tick; true when no entry is pending or running.
    bool Paso();
    void Libera();

    bool cargado = false;
    int32_t tick = 0;
    std::vector<std::unique_ptr<EntradaGuionInterludio>> pendientes, enCurso;

private:
    int CreaEntrada(EscenaInterludio* e, const NodoMsb& n);
};

class EscenaInterludio {
public:
    EscenaInterludio();
    ~EscenaInterludio();
    EscenaInterludio(const EscenaInterludio&) = delete;
    EscenaInterludio& operator=(const EscenaInterludio&) = delete;

    // Loads DATA\INTERLUDIOS\ + nombre into a window at posicion (x, y): 0 loaded, 1 failed.
    int Load(const char* nombre, const int32_t* posicion, int32_t rellenaFuera);
    // Reads a document's root (the name is for messages).
    int LoadDocumento(const NodoMsb* raiz);
    // One tick; true when the script has finished.
    bool Update();
    void Draw(GEAreaDibujo& area);
    void Stop();

    PersonajeInterludio* FindPersonaje(const char* nombre) const;

    bool cargada = false;
    bool rellenaFuera = false;
    uint16_t colorFuera = 0;
    int32_t x = 0, y = 0, ancho = 0, alto = 0;
    std::unique_ptr<GELibreriaGrafica> libreria;
    GEBitmap* fondo = nullptr;
    std::vector<std::unique_ptr<PersonajeInterludio>> personajes;
    GuionInterludio guion;

private:
    int CreaPersonaje(const NodoMsb& n);
    void DrawPersonajes(GEAreaDibujo& area);
    void Vacia();
};

// STARTINTERLUDIO: plays an interlude on channel 22.
class CBInterludio : public ComandoEnCurso {
public:
    CBInterludio();
    ~CBInterludio() override;
    void Libera() override;
    void Comienza() override;
    void Actualiza() override;
    void DrawEnCurso(GEAreaDibujo& area) override;
    void AlQuitar() override;

    std::unique_ptr<EscenaInterludio> escena;
    std::string fichero;
    int32_t posicion[2] = {};
    bool rellenaFondo = false;

protected:
    int LeeTags(const NodoMsb& p) override;
};
