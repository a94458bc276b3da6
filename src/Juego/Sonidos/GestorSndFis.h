// The world's sound manager: the sound kinds and their repeat rules, two listener views that turn
// world points into volume and pan, the world's loops and streams by id, pause and the saved form.
#pragma once

#include "EngineGrafico/GEProyeccion.h"
#include "Juego/Sonidos/TiposSonidoFisico.h"

#include <cstdint>
#include <string>
#include <vector>

class DispositivoSonido;
class GEAreaDibujo;
class GestorDatosSonido;
class GestorSonidosStream;
class StreamGrabacion;

struct OyenteSonido {
    uint8_t activo = 0;
    int32_t rect[4] = {0, 0, 0, 0}; // x, y, width, height
    GEProyeccion proyeccion;
    float volumen = 0.0f; // zoom clamped to 1
    float zoom = 1.0f;
    int32_t escenario = 0;
};

struct LoopSonido {
    int32_t clave = 0;
    int32_t canal = 0;
    int32_t id = 0;
    float volumen = 0.0f;
    uint8_t posicionado = 0;
    int32_t escenario = -1;
    int32_t numPosiciones = 0;
    int32_t posicionCanal = 0;
    int32_t categoria = 0;
    uint8_t marcaLoop = 1;
    float puntoPantalla[2] = {0.0f, 0.0f};
    std::vector<Vec3> posiciones;
    // 1 when the loop was given a play handle as it started (what the save keeps of `canal`).
    uint8_t conCanal = 0;
};

struct StreamMundo {
    int32_t canal = 0;
    int32_t id = 0;
    float volumen = 0.0f;
    uint8_t pausado = 0;
    int32_t posicionLectura = 0;
    std::string nombre;
    // The file's measures while it plays (0 when unknown): bytes a second, playable bytes, loop start.
    int32_t bytesSegundo = 0;
    int32_t longitud = 0;
    int32_t inicioLoop = 0;
};

class GestorSndFis {
public:
    static constexpr int32_t kNumOyentes = 2;
    // The sounds' clock runs with the world's ticks, not with the device: what is saved (the repeat
    // rule's times and played flags, the loops' and streams' positions) follows the simulation alone.
    static constexpr uint32_t kMilisegundosTick = 40;

    // Room for the one-shot sounds of a busy moment, so that playing them does not grow the list.
    GestorSndFis() { unicos.reserve(32); }

    int Carga();
    void Vacia();
    void Reset();
    void SetVolumenGeneral(float v) { volumenGeneral = v; }
    void SetOyente(int32_t i, bool activo, const GEProyeccion& proyeccion, const int32_t rect[4], float zoom,
                   int32_t escenario);
    // The first listener that answers for the scenario; null when none.
    const OyenteSonido* GetOyente(int32_t escenario) const;
    // Volume and pan of a screen point for a listener; v is the caller's volume.
    static void CalculaVolumenPos(const OyenteSonido& o, const Vec2& p, float v, float& volumen, float& pan);

    // A one-shot the repeat rule admits is the world's whether it is heard or not: it gets a handle of
    // the world's own (never a device's), lives by the world's clock for its first recording's length
    // and is given to the device only when audible where a listener hears it. 0 when not admitted.
    int32_t PlaySonido(int32_t clave, int32_t escenario, float volumen, float pan, int32_t categoria);
    int32_t PlaySonidoEnPos(int32_t clave, const Vec3& p, int32_t escenario, float volumen, int32_t categoria,
                            const char* nombre);
    int32_t PlaySonidoLoop(int32_t clave, int32_t escenario, float volumen, float pan, int32_t categoria);
    int32_t PlaySonidoLoopEnPos(int32_t clave, const Vec3& p, int32_t escenario, float volumen, int32_t categoria) {
        return PlaySonidoLoopEnPosiciones(clave, &p, 1, escenario, volumen, categoria);
    }
    int32_t PlaySonidoLoopEnPosiciones(int32_t clave, const Vec3* p, int32_t n, int32_t escenario, float volumen,
                                       int32_t categoria);
    void StopSonidoLoop(int32_t id);
    void SetVolumenLoop(int32_t id, float volumen);
    void SetFrecuenciaLoop(int32_t id, float factor);
    void SetPanLoop(int32_t id, int32_t escenario, float volumen, float pan);
    void SetPosLoop(int32_t id, const Vec3& p, int32_t escenario, float volumen);
    bool IsSonandoLoop(int32_t id) const;
    // Whether a one-shot sound this manager started still plays by the world's clock (the length of
    // its first recording); false for a handle it did not start, that has ended or was stopped.
    bool IsSonandoUnico(int32_t handle) const;
    // Ends a one-shot sound of this manager, and its device play when it had one.
    void StopUnico(int32_t handle);
    // The device's play handle of a one-shot sound; 0 when it was not heard or has ended.
    int32_t GetCanalUnico(int32_t handle) const;
    int PrecargaSonido(int32_t clave);
    static bool ExisteTipoSonido(int32_t clave) { return FindTipoSonido(clave) != nullptr; }

    int32_t PlayStream(const char* nombre, float volumen);
    void StopStream(int32_t id);
    void PausaStream(int32_t id);
    void ReanudaStream(int32_t id);
    void SetVolumenStream(int32_t id, float volumen);
    bool IsSonandoStream(int32_t id) const;

    void PausaTodo();
    void ReanudaTodo();
    // The world's tick: the clock of the repeat rule, set before each `Update`.
    void SetTick(uint32_t tick) { reloj = tick * kMilisegundosTick; }
    // The one-shot handles' count (1 or more), kept by a saved game beside this manager's block so
    // that a loaded game's one-shots take the handles the unbroken game gives them.
    int32_t GetCuentaUnicos() const { return siguienteIdUnico; }
    void SetCuentaUnicos(int32_t n) { siguienteIdUnico = n; }
    uint32_t GetReloj() const { return reloj; }
    void Update();
    // 0 on success; a failed load leaves the manager empty and not initialised.
    int Serializa(int grabar, StreamGrabacion* s);
    void RestauraLoops();
    // Developer overlay over a viewer: each positioned loop's points marked and joined, with its key.
    // `inclinacion` is the viewer's vertical squash of a ground circle (0 to 1).
    void DrawLoops(GEAreaDibujo& area, const GEProyeccion& proyeccion, float zoom, float inclinacion) const;
    // The developer sound pages, 12 pixels a line from (10, 10): the device's, then the streams'
    // (option 1) or else the sound data's (option 2 lists the sounds) moved by the offset.
    struct LineaEstado {
        int32_t x = 0, y = 0;
        std::string texto;
    };
    static std::vector<LineaEstado> GetPaginaEstado(const DispositivoSonido* dispositivo,
                                                    const GestorSonidosStream* streams, const GestorDatosSonido* datos,
                                                    int32_t opciones, int32_t dx, int32_t dy);
    // The pages of the program's sound objects, in white.
    void DrawEstado(GEAreaDibujo& area, int32_t opciones, int32_t dx, int32_t dy) const;

    const LoopSonido* FindLoop(int32_t id) const;
    const std::vector<LoopSonido>& GetLoops() const { return loops; }
    const std::vector<StreamMundo>& GetStreams() const { return streams; }
    const std::vector<int32_t>& GetPrecargas() const { return precargas; }

    uint8_t inicializado = 0;
    OyenteSonido oyentes[kNumOyentes];
    float volumenGeneral = 1.0f;
    uint8_t pausado = 0;
    int32_t siguienteIdLoop = 1;
    int32_t siguienteIdStream = 1;

private:
    // The repeat rule; true when the kind may start now.
    bool AdmiteInicio(TipoSonidoFisico& t) const;
    // A kind still sounds while one of its loops runs or, after its last start, for the length of
    // its first recording.
    bool IsTipoSonando(const TipoSonidoFisico& t) const;
    // The length of the key's first recording in milliseconds; 0 when it has none.
    static int64_t DuracionMs(int32_t clave);
    // The loop's play position one tick on, wrapping at the end of its first recording.
    static int32_t AvanzaPosicion(int32_t posicion, int32_t bytesSegundo, int32_t longitud, int32_t inicioLoop);
    float FactorEscenario(int32_t escenario) const;
    // Volume and pan of a line of points for the scenario's listener; the screen point used.
    void CalculaLinea(const Vec3* p, int32_t n, int32_t escenario, float v, float& volumen, float& pan,
                      Vec2& punto) const;
    static int32_t SiguienteId(int32_t& id);
    // Lists a one-shot sound started now; its world handle.
    int32_t RegistraUnico(int32_t clave, int32_t canal);
    LoopSonido* BuscaLoop(int32_t id);
    StreamMundo* BuscaStream(int32_t id);
    const StreamMundo* BuscaStream(int32_t id) const;
    void LiberaListas();
    // Takes the playing stream's file measures for its place.
    static void MideStream(StreamMundo& st);

    std::vector<LoopSonido> loops;
    std::vector<int32_t> precargas;
    std::vector<StreamMundo> streams;
    struct SonidoUnico {
        int32_t id = 0;
        int32_t canal = 0; // the device's play, 0 when not heard
        int32_t clave = 0;
        uint32_t inicio = 0;
    };
    // The one-shot sounds started and not yet ended by the clock.
    std::vector<SonidoUnico> unicos;
    // One-shot handles are not saved; their count restarts with the mission and goes on across a load.
    int32_t siguienteIdUnico = 1;
    uint32_t reloj = 0;
};

// The world's one-shot sounds by their world handle (nothing without a world), and stream handles.
void StopCanal(int32_t handle);
bool IsSonandoCanal(int32_t handle);
int32_t PlayStream(const char* nombre, float volumen);
void StopStream(int32_t handle);
bool IsSonandoStream(int32_t handle);
void SetVolumenStreamSimple(int32_t handle, float volumen);
