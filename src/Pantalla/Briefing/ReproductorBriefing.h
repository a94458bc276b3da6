// The briefing player: reads a script of commands and labels from DATA\BRIEFING\ and plays it
// one command per step, with the commands that keep going on numbered channels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AnimacionCara;
class CBVoz;
class GEAreaDibujo;
class GEDispositivoVideo;
class GestorVisores;
class GEVideoStream;
class NodoMsb;
class ReproductorBriefing;

// The longest script name: the path is built in 256 bytes after "DATA\BRIEFING\".
constexpr int32_t kMaxNombreBriefing = 241;
constexpr int32_t kSinCara = 12;
// Screen coordinates and sizes read from briefing data are kept within this.
constexpr int32_t kMaxPixeles = 0x7FFF;

// A four-character code from a text, first character in the highest byte; empty gives 0.
int32_t CodigoCuatroLetras(const char* texto);
// True when a name read from data may build a path: no "..", no drive, no leading separator and
// at most maxLongitud characters.
bool IsNombreRutaSeguro(const char* nombre, int32_t maxLongitud);

class ComandoBriefing {
public:
    virtual ~ComandoBriefing() = default;
    virtual void Libera() { cargado = false; }
    // The step while current: true to stay current.
    virtual bool Paso() { return --cuenta > 0; }
    virtual void Draw(GEAreaDibujo&) {}
    virtual void Comienza() {}
    virtual void NotificaMensaje(const char*) {}
    virtual void NotificaEvento(int32_t) {}
    virtual void Termina() {}
    virtual bool EncadenaSiguiente() const { return timer == 0; }
    virtual void SetCuenta(int32_t c) { cuenta = c; }
    virtual void Fuerza() { SetCuenta(0); }

    // Reads TIMER and the class's own tags; 0 when loaded.
    int Init(ReproductorBriefing* r, const NodoMsb* parametros);

    ReproductorBriefing* reproductor = nullptr;
    bool cargado = false;
    int32_t timer = 0;
    int32_t cuenta = 0;
    bool comenzado = false;

protected:
    // The class's own tags; non-zero when a required one is missing.
    virtual int LeeTags(const NodoMsb&) { return 0; }
};

// A command that keeps going on a channel after the script has moved on.
class ComandoEnCurso : public ComandoBriefing {
public:
    explicit ComandoEnCurso(int32_t c) : canal(c) {}
    void Comienza() override;
    virtual void AlQuitar() {}
    virtual void Actualiza() {}
    virtual void DrawEnCurso(GEAreaDibujo&) {}
    virtual void Pausa() {}
    virtual void Reanuda() {}
    // The step in the running list: false when it leaves the list.
    bool PasoEnCurso();

    int32_t canal;
    bool terminando = false;
    int32_t permanencia = 0;
    int32_t cuentaPermanencia = 0;
};

class ReproductorBriefing {
public:
    // Services set by the application: the game view's draw flag and the invulnerability switch.
    static inline void (*s_DibujoJuego)(bool) = nullptr;
    static inline void (*s_Invulnerable)() = nullptr;
    // Whether a network game is on, its ready request (both set by the network game).
    static inline bool (*s_EnRed)() = nullptr;
    static inline void (*s_PideListo)() = nullptr;
    // The video device the videos open on (set by the application; null: none).
    static inline GEDispositivoVideo* (*s_DispositivoVideo)() = nullptr;

    ReproductorBriefing();
    ~ReproductorBriefing();
    ReproductorBriefing(const ReproductorBriefing&) = delete;
    ReproductorBriefing& operator=(const ReproductorBriefing&) = delete;

    // Loads DATA\BRIEFING\ + nombre: 0 loaded, 1 failed.
    int Load(const char* nombre);
    // Builds the script from a document's root (the name is for messages).
    int LoadDocumento(const NodoMsb* raiz, const char* origen);
    // One tick; true when the script has ended or nothing is loaded.
    bool Update();
    // The running commands' step only.
    void ActualizaEnCurso();
    void Draw(GEAreaDibujo& area);
    void Stop();
    void Clear();
    // Jumps to the Escape target; true when the script ends by it.
    bool Escape();
    void NotificaMensaje(const char* texto);
    void NotificaEvento(int32_t codigo);
    void PausaEnCurso(bool pausa);

    void AddEnCurso(ComandoEnCurso* c);
    bool IsEnCurso(int32_t canal) const;
    void TerminaCanal(int32_t canal);
    int32_t BuscaEtiqueta(const char* nombre) const;
    void SaltaA(int32_t indice);
    void SetSaltoEscape(int32_t indice);
    void SetCara(int32_t cara, int32_t habla, int32_t espera, int32_t ticksEspera);
    void QuitaCara();
    float GetVolumenGuardado() const;
    // Keeps a preloaded video that opened (the one held before is closed).
    void SetVideoPrecargado(std::unique_ptr<GEVideoStream> video);
    // The viewers the commands act on: the set ones, else the game screen's.
    GestorVisores* GetGestorVisores() const;
    AnimacionCara* GetAnimacionCara() const { return animadorCara.get(); }

    int32_t GetNumComandos() const { return int32_t(comandos.size()); }
    ComandoBriefing* GetComando(int32_t i) const { return comandos[size_t(i)].get(); }
    int32_t GetIndiceActual() const { return indice; }
    int32_t GetNumEnCurso() const { return int32_t(enCurso.size()); }

    bool corriendo = false;   // a script is loaded
    bool juegoCorre = false;  // the game runs during the script
    bool dibujaJuego = false; // the game is drawn under the script
    int32_t saltoEscape = -1; // where Escape jumps, -1 to end
    int32_t eventoFin = 0;    // four-character code
    bool tieneEventoFin = false;
    bool continua = false; // every network player finished the current wait
    int32_t cara = kSinCara, secuenciaHabla = -1, ticksCara = 0;
    float volumenGuardado = -1.0f;
    CBVoz* musica = nullptr; // the STARTWAVEM command playing the briefing music
    std::unique_ptr<GEVideoStream> videoPrecargado;
    GestorVisores* gestorVisores = nullptr;

private:
    ComandoBriefing* CreaComando(const NodoMsb& linea);
    bool SiguienteComando();
    void Libera();
    void QuitaEnCurso(size_t i);

    struct Etiqueta {
        std::string nombre;
        int32_t indice;
    };
    std::vector<std::unique_ptr<ComandoBriefing>> comandos;
    std::vector<ComandoEnCurso*> enCurso;
    std::vector<Etiqueta> etiquetas; // only while a script loads
    int32_t indice = -1;
    int32_t salto = -1;
    ComandoBriefing* actual = nullptr;
    std::unique_ptr<AnimacionCara> animadorCara;
};
