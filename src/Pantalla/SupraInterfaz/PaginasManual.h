// Pages of the manual window and the elements they are drawn from: texts, graphics and the
// objective entries of the objectives page.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GEAreaDibujo;
class GEBitmap;
class VentanaManual;
struct EventoInput;

// Element kinds.
enum : int32_t { ELEMENTO_GRAFICO = 1, ELEMENTO_TEXTO = 3, ELEMENTO_OBJETIVO_SIN_PAGINA = 4 };
// Page kinds.
enum : int32_t { PAGINA_TEXTO = 0, PAGINA_OBJETIVOS = 1, PAGINA_LIBRETA = 2 };

// A camera an objective asks of a viewer.
struct PeticionVisor {
    std::string escenario;
    int32_t indiceEscenario = -1;
    float pos[3] = {};
    int32_t camara = -1;
    float inclinacion = 40.0f; // degrees
    float giro = 0.0f;         // degrees
    float zoom = 1.0f;
    bool valida = false;
};

// Where an objective lies, for the interface's pointer arrow.
struct ObjetivoDestino {
    int32_t indiceEscenario = -1;
    float pos[3] = {};
    bool valido = false;
    std::string texto;
};

// No map point.
constexpr float kSinPuntoMapa = 3.4028235e38f;

class ElementoPagina {
public:
    virtual ~ElementoPagina() = default;
    // Draws at the running line; returns the line after the element (0 for graphics).
    virtual int32_t Draw(VentanaManual& v, GEAreaDibujo& area, int32_t linea) = 0;
    virtual void Activa(VentanaManual&) {}
    virtual void Desactiva() {}
    // The page name a click on the line opens, or null.
    virtual const char* GetLink(VentanaManual&, int32_t) { return nullptr; }
    bool IsTexto() const { return tipo == ELEMENTO_TEXTO || tipo == ELEMENTO_OBJETIVO_SIN_PAGINA; }

    std::string link; // empty: none
    int32_t tipo = ELEMENTO_TEXTO;
};

class ElementoTexto : public ElementoPagina {
public:
    int32_t Draw(VentanaManual& v, GEAreaDibujo& area, int32_t linea) override;
    const char* GetLink(VentanaManual& v, int32_t linea) override;

    std::string texto;
    int32_t lineaInicio = 0;
    bool centrado = false;
    int32_t sangria = 0;
};

class ElementoGrafico : public ElementoPagina {
public:
    ElementoGrafico() { tipo = ELEMENTO_GRAFICO; }
    int32_t Draw(VentanaManual& v, GEAreaDibujo& area, int32_t linea) override;
    void Activa(VentanaManual& v) override;
    void Desactiva() override { grafico = nullptr; }

    std::string nombre;
    std::string fichero; // library file in DATA\INTERFAZ\ (empty: none)
    int32_t x = 0, y = 0;
    bool anclado = false; // drawn over the running line instead of at x, y
    GEBitmap* grafico = nullptr;
};

// An entry of the objectives page: clicking it opens the notebook on the objective.
class ElementoObjetivo : public ElementoTexto {
public:
    const char* GetLink(VentanaManual& v, int32_t linea) override;

    PeticionVisor visorPrincipal, visorSecundario;
    float puntoMapa[3] = {kSinPuntoMapa, 0, 0};
    ObjetivoDestino destino;
    std::string paginaExplicativa; // empty: none
};

class PaginaManual {
public:
    virtual ~PaginaManual() = default;
    virtual void Activa(VentanaManual& v);
    virtual void Desactiva();
    virtual void OnInput(VentanaManual& v, const EventoInput& e);

    std::string nombre;
    std::vector<std::unique_ptr<ElementoPagina>> elementos;
    bool tieneGraficos = false;
    int32_t tipo = PAGINA_TEXTO;
    bool bloqueada = false;
    int32_t indiceCadena = -1; // -1 not split; 0 first of a chain; n its n-th continuation
    bool ultimaCadena = true;
    int32_t direccionMapa = 0;
    int32_t rotacionMapa = 0;
};

class PaginaObjetivos : public PaginaManual {
public:
    PaginaObjetivos() { tipo = PAGINA_OBJETIVOS; }
    void Activa(VentanaManual& v) override;
    void Desactiva() override;
    void OnInput(VentanaManual&, const EventoInput&) override {}
};

class PaginaLibreta : public PaginaManual {
public:
    PaginaLibreta() {
        tipo = PAGINA_LIBRETA;
        bloqueada = true;
    }
    void Activa(VentanaManual& v) override;
    void Desactiva() override;
    void OnInput(VentanaManual& v, const EventoInput& e) override;
};
