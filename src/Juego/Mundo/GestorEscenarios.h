// The world's scenarios: reads a mission's scenario lists into records, owns the graphics loader
// that streams their tile files, builds the colour transformations of the visual mode and decides
// each drawn frame which 3D backgrounds stay in memory.
#pragma once

#include "Juego/Mundo/Escenario.h"
#include "utils/ListaEnlazada.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Bicho;
class GECargadorDinamico;
class GETransformacionColor;
class NodoMsb;
class StreamGrabacion;

struct EscenarioVisible {
    Escenario* escenario = nullptr;
    uint8_t salta = 0; // not used for loading
};

struct BichoRetenido {
    Bicho* bicho = nullptr;
    int32_t escenario = -1;         // held by the character itself
    int32_t escenarioPortador = -1; // held by the entity that carries it
};

// The viewers as the scenario manager and the world see them: they fill the shown slots each
// frame (returning how many they filled) and mark, once a tick, the scenarios they show.
class FuenteEscenariosVisibles {
public:
    virtual ~FuenteEscenariosVisibles() = default;
    virtual int32_t LlenaVisibles(GestorEscenarios& gestor, EscenarioVisible* huecos, int32_t max) = 0;
    // Sets marks[i] for every scenario a shown viewer shows (one entry per scenario).
    virtual void MarcaMostrados(const GestorEscenarios&, std::vector<uint8_t>&) {}
};

// The three colour transformations shared by every scene: darkening, visual mode and the third.
GETransformacionColor* GetTransformacionOscurecer();
GETransformacionColor* GetTransformacionModo();
GETransformacionColor* GetTransformacionTercera();
void LiberaTransformacionesEscenarios();

class GestorEscenarios {
public:
    static constexpr int32_t kRetencionLarga = 7500;
    static constexpr int32_t kRetencionCorta = 50;
    static constexpr int32_t kTamanoNombreDinamico = 16;

    GestorEscenarios();
    ~GestorEscenarios();
    GestorEscenarios(const GestorEscenarios&) = delete;
    GestorEscenarios& operator=(const GestorEscenarios&) = delete;

    // Reads the mission's scenario lists (either may be null) in order; especiales is the
    // ESPECIAL_ESCENARIOS section (may be null). 0 on success, 1 on failure (all released).
    int Load(const NodoMsb* lista, const NodoMsb* lista2, const char* directorio, int32_t modoVisual,
             const NodoMsb* especiales);
    void Libera();
    void Vacia();

    int32_t FindEscenario(const char* nombre) const;
    // Whether a viewer listed the scenario as shown this frame, or a scenario whose scene shows the
    // scenario's scene linked.
    bool IsEnPantalla(int32_t escenario) const;
    Escenario* FindEscenarioRegistro(const char* nombre) const;
    Escenario* GetEscenario(int32_t i) const;
    int32_t GetNumEscenarios() const { return numEscenarios; }
    // Marks the wall edges of every scenario's sector; the world calls it once the sectors load.
    void MarcaMuros();
    // Marks the scenario a viewer shows and those of its view list that show at the camera's tilt
    // (binary angle); marks holds one entry per scenario.
    void MarcaEscenariosVisor(int32_t escenario, uint32_t inclinacion, std::vector<uint8_t>& marcas) const;
    bool IsIniciado() const { return iniciado != 0; }

    void Actualiza();
    void InicioDibujo();
    // Once a tick: the list of the scenarios on screen as a frame drawn now would fill it, so that
    // what the tick reads of it (IsEnPantalla) does not hang on the frames drawn. The drawn frame's
    // marks are left as they stand.
    void ActualizaVisibles();
    void PreparaDibujo();
    void TerminaDibujo();
    void RegistraBicho(Bicho* b);
    void AplicaCambioColor(int32_t escenario, int32_t cambio);
    // Marks the scene objects for one refresh at the next drawing.
    void SetRefrescoObjetos(uint8_t v) { refrescoObjetos = v; }

    int32_t GetDestinoBuceo(int32_t escenario) const;
    int32_t GetDestinoSalidaBuceo(int32_t escenario) const;
    int32_t GetNumZonasBuceo(int32_t escenario) const;
    int32_t GetZonaBuceo(int32_t escenario, int32_t n) const;
    int32_t GetDestinoZonaBuceo(int32_t escenario, int32_t n) const;

    int Serializa(int grabar, StreamGrabacion& s);

    GECargadorDinamico* GetCargador() const { return cargador.get(); }
    int32_t GetModoVisual() const { return modoVisual; }
    GETransformacionColor* GetTransformacionModo() const;
    const char* GetFicheroDinamico(int32_t i) const;

    FuenteEscenariosVisibles* fuenteVisibles = nullptr;

    uint8_t iniciado = 0;
    std::unique_ptr<Escenario[]> escenarios;
    int32_t numEscenarios = 0;
    std::unique_ptr<GECargadorDinamico> cargador;
    std::vector<EscenarioVisible> visibles;
    int32_t numVisibles = 0;
    uint8_t refrescoObjetos = 0;
    std::string directorio;
    uint8_t hayDirectorio = 0;
    std::vector<char> ficherosDinamicos;
    ListaEnlazada<BichoRetenido*> retenidos;
    int32_t modoVisual = 0;
    int32_t framesRetencion = kRetencionCorta;

private:
    void LimpiaCampos();
    void CreaCargador();
    void RegistraFichero(int32_t i);
    void CopiaAdicionales();
    void CambiaRetencion(int32_t& retenido, int32_t nuevo);
    static int32_t FramesRetencionOpcion();
};

// Builds the three transformations for a visual mode.
void CreaTransformacionesEscenarios(int32_t modoVisual);
