// The world's noise events: what soldiers and animals hear. Kinds with their class, radius and
// duration; noises from a pool in three lists (new, active, ended); resonance copies in the
// scenarios a scenario names; the saved form.
#pragma once

#include <cstdint>
#include <vector>

class Bicho;
class GEObjeto3D;
class ObjetoMundo;
class PoligonoSuelo;
class StreamGrabacion;
struct RadioRuido;

struct TipoRuido {
    int32_t clave;
    int32_t clase;
    float radio;
    int32_t duracion; // ticks; -1 until removed
    uint8_t dibujar;
};

constexpr int32_t kNumTiposRuido = 45;

struct Ruido {
    int32_t id = 0;
    int32_t clave = 0;
    int32_t clase = 0;
    float radio2 = 0.0f;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    int32_t duracion = 0;
    uint8_t terminado = 0;
    PoligonoSuelo* poligono = nullptr;
    Bicho* fuente = nullptr;
    ObjetoMundo* objetoFuente = nullptr;
    float radio = 0.0f;
    uint8_t dibujar = 0;
    int32_t edad = 0;
    int32_t escenarioDibujo = 0;
    // A resonance copy: heard anywhere in its scenario.
    uint8_t copia = 0;
    // Its drawing while the noise painter runs: a scene object in the scene of escenarioDibujo
    // (not saved; made again on load).
    GEObjeto3D* objetoDibujo = nullptr;

    bool IsContinuo() const { return copia != 0; }
};

class GestorRuidos {
public:
    GestorRuidos() = default;
    ~GestorRuidos() { QuitaTodos(); }
    GestorRuidos(const GestorRuidos&) = delete;
    GestorRuidos& operator=(const GestorRuidos&) = delete;

    void Init() {
        inicializado = 1;
        siguienteId = 0;
    }
    void Libera();
    void Update();
    bool AddRuido(int32_t clave, const float pos[3], PoligonoSuelo* poligono, Bicho* fuente);
    // Told of each noise registered, keyed or not, but not of resonance copies (the developer
    // trace); null for none.
    static inline void (*s_Registrado)(const Ruido& ruido) = nullptr;
    bool AddRuidoCompleto(int32_t clase, float radio, const float pos[3], PoligonoSuelo* poligono, Bicho* fuente,
                          int32_t duracion);
    Ruido* AddRuidoRadio(int32_t clase, float radio, const float pos[3], PoligonoSuelo* poligono, Bicho* fuente);
    Ruido* AddRuidoContinuo(int32_t clave, const float pos[3], PoligonoSuelo* poligono, Bicho* fuente);
    Ruido* AddRuidoCopia(const Ruido* r, const float pos[3], PoligonoSuelo* poligono);
    bool QuitaRuido(Ruido* r);
    void QuitaTodos();
    void ResetIds() { siguienteId = 0; }
    // The noise's place in the active list, -1 when it is not there.
    int32_t GetRuidoPorId(const Ruido* r) const;
    Ruido* GetRuido(int32_t i) const;
    int32_t GetNumRuidos() const { return int32_t(activos.size()); }
    // A noise's place in the saved lists taken one after another (active, new, ended), -1 when it
    // is in none: a noise made this tick is still found by the one who made it.
    int32_t GetLugarGuardado(const Ruido* r) const;
    Ruido* GetRuidoGuardado(int32_t lugar) const;
    int32_t GetNumGuardados() const { return int32_t(activos.size() + nuevos.size() + terminados.size()); }
    int Serializa(int grabar, StreamGrabacion* s);

    static float GetRadioRuidoTipo(int32_t clave);
    static int SetRadioRuidoTipo(int32_t clave, float radio);
    static const TipoRuido* FindTipoRuido(int32_t clave);
    // The radii of the global parameters' INFO_RADIO pairs (at every mission load); unknown codes
    // are passed over.
    static void AplicaRadios(const std::vector<RadioRuido>& radios);
    // Back to the table's initial radii.
    static void ReiniciaRadios();

    // The game screen's sound painter: while it runs, the option "PINTARSONIDOS" is on and the
    // player is in developer mode, the noises that are drawn show as scene objects in their
    // scenario, hidden while the application shows a message. The world's state is the same with or without it.
    static void SetPintor(bool activo);
    static bool IsDibujoPermitido();
    // The drawing's frame count: the drawing grows to the noise's radius and starts again.
    static constexpr int32_t kFramesDibujo = 11;

    const std::vector<Ruido*>& GetActivos() const { return activos; }
    const std::vector<Ruido*>& GetNuevos() const { return nuevos; }
    const std::vector<Ruido*>& GetTerminados() const { return terminados; }

    uint8_t inicializado = 0;
    int32_t siguienteId = 0;

private:
    Ruido* Nuevo();
    static void AvisaRuido(Ruido* r);
    // A new noise, already in the new list.
    Ruido* NuevoEn(int32_t clase, float radio, const float pos[3], PoligonoSuelo* poligono, Bicho* fuente,
                   int32_t duracion);
    // A new noise of a type of the table.
    Ruido* NuevoDeTipo(int32_t clave, const TipoRuido& t, const float pos[3], PoligonoSuelo* poligono, Bicho* fuente);
    void Resuena(const Ruido* r);
    void ActualizaRuido(Ruido* r);
    // A noise passing to the active or ended list gets its drawing.
    void DaDibujo(Ruido* r);
    static void CreaDibujo(Ruido* r, int32_t frame);
    static void QuitaDibujo(Ruido* r);
    // The frame of a noise's drawing, its age taken round the frame count.
    static int32_t FrameDibujo(const Ruido* r) { return r->edad >= 0 ? r->edad % kFramesDibujo : 0; }

    std::vector<Ruido*> activos, nuevos, terminados;
};

// The scenario of a floor polygon: its sector's index in the world, -1 when none.
int32_t EscenarioDePoligono(const PoligonoSuelo* p);
