// The weapon a player character holds: selects, draws, holsters and fires the carried firearms,
// spends their bullets, spaces the shots by the reload time of each kind and runs the machine
// gun's eight-shot burst. The firing user actions poll its state word each tick.
#pragma once

#include <cstdint>

class Bicho;
class ComporUsuario;
class EstadoInterfazUnidad;
class NodoMsb;
class StreamGrabacion;

class ArmaEnMano {
public:
    // Weapon kinds, the same numbers as the ammunition kinds.
    enum Tipo : int32_t {
        NINGUNA = 0,
        PISTOLA = 1,
        FRANCOTIRADOR = 2,
        RIFLE_CORTO = 3,
        METRALLETA = 4,
        ARPON = 5,
        BAZOOKA = 7,
        TIRACHINAS = 8
    };
    enum Accion : int32_t {
        SIN_ACCION = 0,
        ENFUNDAR = 1,
        DESENFUNDAR = 2,
        DISPARO_VENTANA = 3,
        DISPARO_BICHO = 4,
        DISPARO_POS = 5
    };
    enum Estado : int32_t { INACTIVO = 0, EN_CURSO = 1, INTERRUMPIDO = 2, TERMINADO = 3 };
    // Reload times by slot: pistol, harpoon gun, machine gun, short rifle, bazooka, slingshot.
    static constexpr int32_t kNumRecargas = 6;
    static constexpr int32_t kDisparosRafaga = 8;
    static constexpr int32_t kBalasIlimitadas = 32000;
    // The sizes of the saved blocks as they lie.
    static constexpr int32_t kBytesBloqueEstado = 36;
    static constexpr int32_t kBytesBloqueRafaga = 40;

    ArmaEnMano() = default;
    virtual ~ArmaEnMano() = default;
    ArmaEnMano(const ArmaEnMano&) = delete;
    ArmaEnMano& operator=(const ArmaEnMano&) = delete;

    // Clears every field when initialised.
    virtual void Libera();
    // Clears, marks initialised and reads the reload times of the current difficulty. Always 0.
    virtual int Init(const NodoMsb* p);
    // As Init, keeping the unit that owns the weapon.
    int Init(ComporUsuario* c);
    // 1 when the owner or its unit is missing, else 0.
    virtual int SetBicho(Bicho* b, ComporUsuario* c);
    // Keeps the unit given to Init.
    int SetBicho(Bicho* b) { return SetBicho(b, compor); }
    virtual void Update();
    virtual bool IsIniciada() const { return iniciada != 0; }
    // The draw and holster bits, the five ammunition totals, the bit of the kind in hand and the
    // selected kind.
    virtual void RellenaEstado(EstadoInterfazUnidad& e) const;
    void AplicaRepresentacion(EstadoInterfazUnidad& e) const { RellenaEstado(e); }
    // The weapon is in the hand: a finished draw or a started shot, until a finished holster or Guardar.
    bool GetFlagObjetivo() const { return desenfundada != 0; }

    // 0 on success, 1 on refusal.
    int SelectArma(int32_t tipo);
    int ConfirmaArma();
    int CambiaArma();
    int SeleccionaPistola();
    int Desenfundar();
    void PideEnfundar() { pideEnfundar = 1; }
    int Enfundar();
    int Guardar();
    int DispararABicho(Bicho* objetivo);
    // At the occupant of a window.
    int DispararABichoB(Bicho* ocupante);
    int DispararAPos(float x, float y, float z);

    int32_t GetEstado() const { return estado; }
    bool IsDesenfundada() const { return desenfundada != 0; }
    bool TieneBalas() const;
    // Uses a bullet of the kind in hand; false when none is left.
    bool GastaBala();

    // The saved block; the unit is given back after a load by PostLoad. 1 on a failed reference or
    // a short stream.
    int Serializa(int grabar, StreamGrabacion* s);
    void PostLoad(ComporUsuario* c) { compor = c; }

    // The animation ids of the kind in hand (draw, fire) or the selected kind (holster) in the
    // owner's posture; -1 when there is none.
    int32_t GetAnimDesenfundar() const;
    int32_t GetAnimEnfundar() const;
    int32_t GetAnimDisparar() const;
    // The reload slot of a kind, -1 for a kind without one.
    static int32_t GetIndiceRecarga(int32_t tipo);
    // The carried item type of a kind, 0 for none.
    static uint32_t GetTipoObjeto(int32_t tipo);
    // The firing action of a weapon kind; 0 for none.
    static int32_t GetCodigoDisparo(int32_t tipo);

    int32_t accion = SIN_ACCION;
    int32_t estado = INACTIVO;
    int32_t tipoActual = NINGUNA;
    int32_t tipoPedido = NINGUNA;
    float destino[3] = {};
    uint8_t iniciada = 0;
    uint8_t desenfundada = 0;
    uint8_t posteado = 0;
    uint8_t pideEnfundar = 0;
    int32_t animActual = -1;
    Bicho* bicho = nullptr;
    Bicho* objetivo = nullptr;
    Bicho* objetivoVentana = nullptr;
    ComporUsuario* compor = nullptr;
    int32_t tiemposRecarga[kNumRecargas] = {};
    int32_t recarga = 0;
    struct Rafaga {
        uint8_t activa = 0;
        int32_t ticks = 0;
        int32_t restantes = 0;
        uint32_t direccion = 0;
        uint32_t paso = 0;
        float origen[3] = {};
        float distancia = 0.0f;
        float altura = 0.0f;
    } rafaga;

protected:
    // What the weapon asks of the world and of the unit; tests put their own.
    virtual bool TestBicho(int32_t n, Bicho* objetivo, int32_t columna);
    virtual bool TestBichoB(int32_t n, Bicho* ocupante, int32_t columna);
    virtual bool TestPos(int32_t n, const float p[3], int32_t valorVentana, int32_t columna);
    virtual void StartBicho(int32_t n, Bicho* objetivo, int32_t columna, int32_t opciones);
    virtual void StartBichoB(int32_t n, Bicho* ocupante, int32_t columna, int32_t opciones);
    virtual void StartPos(int32_t n, const float p[3], int32_t valorVentana, int32_t columna, int32_t opciones);
    virtual void EnviaMensaje(Bicho* destinatario, int32_t mensaje, Bicho* objeto);
    virtual void StartAnim(int32_t id);
    virtual int32_t GetEstadoAnim() const;
    virtual bool IsInvulnerable() const;
    virtual int32_t GetDificultad() const;
    virtual bool UsaVentana() const;

private:
    enum Blanco : int32_t { BLANCO_BICHO = 0, BLANCO_VENTANA = 1, BLANCO_POS = 2 };
    void LimpiaObjetivos();
    int32_t GetColumna() const;
    bool TieneArma(int32_t tipo) const;
    bool Test(int32_t blanco, int32_t n);
    void Start(int32_t blanco, int32_t n, int32_t opciones);
    int Dispara(int32_t blanco, Bicho* b, const float* p);
    void PonObjetivo(int32_t blanco, Bicho* b, const float* p);
    void Ejecuta(int32_t blanco);
    int32_t ElegirAnim(int32_t tipo, int32_t gesto) const;
    void IniciaAnim(int32_t id);
    void IniciaRafaga(float x, float y, float z);
    void UpdateDisparo();
    void LeeRecargas();
};
