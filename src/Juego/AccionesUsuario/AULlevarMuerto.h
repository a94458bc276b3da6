// Picks up a dead or stunned character (order 70), carries or drags it while walking, stopping and
// using passages and interior doors, and puts it down, throws it onto or into an object (71) or buries it (73). The
// body is towed by the carrier and its model hangs on the carrier's.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Bichos/RefSegura.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

class PoligonoSuelo;

class AULlevarMuerto : public AccionUsuario {
public:
    enum : int32_t {
        REPOSO = 0,
        HACIA_CUERPO = 1,
        CARGANDO = 2,
        ANDANDO = 3,
        LEVANTANDO = 4,
        POR_PASO = 5,
        HACIA_OBJETO = 6,
        GIRANDO_OBJETO = 7,
        HACIA_AGUA = 8,
        HACIA_TUMBA = 9,
        GIRANDO_AGUA = 10,
        CON_PAD = 11,
        HACIA_PUERTA = 12,
        BUCEANDO_TECLADO = 13,
    };
    enum : int32_t {
        V_VETE_A_PUNTO = 20,
        V_DEJA_DE_IR = 21,
        V_AVANZA_SEGUN_PAD = 22,
        V_USA_PASO = 43,
        V_COGE_CUERPO = 70,
        V_TIRA_CUERPO = 71,
        V_TIRA_CUERPO_AGUA = 72,
        V_ENTIERRA_CUERPO = 73,
        V_BUCEA_A_PUNTO = 86,
        V_DEJA_DE_BUCEAR = 88,
        V_BUCEA_CON_TECLADO = 89,
        V_USA_PASO_AGUA = 90,
        V_PUERTA_INTERIOR = 218,
    };
    // Events to the body: picked up carried or dragged, put down after either, gone from play.
    static constexpr int32_t kEventoCargado = 197, kEventoArrastrado = 201;
    static constexpr int32_t kEventoSoltado = 198, kEventoSoltadoArrastre = 202, kEventoFuera = 270;
    // Carry modes handed to the motor.
    static constexpr int32_t kModoHombro = 0, kModoArrastre = 1, kModoAgua = 5;

    ~AULlevarMuerto() override;
    void Release() override {
        if (cargada) ReleaseB();
        Limpia();
    }
    // Preloads the sound of a body set down and reads "ARRASTRAR".
    int Init(NodoMsb* definicion) override;
    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    // A hit puts the body down first (once per run), then the unit takes it.
    bool OnMensaje(int32_t codigo, intptr_t parametro) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    // Puts a carried body down beside the carrier, on every way out.
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    bool SigueTrasTeleporte() override { return true; }
    int32_t GetCodigo() override { return 14; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, estado, the four characters by name, the flags, angle, order value and the
    // two positions. A character that names nothing or a state out of range fails the load (1),
    // releases the action and leaves no body hooked.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    Bicho* GetCadaver() const { return static_cast<Bicho*>(cadaver.objetivo); }
    Bicho* GetDestino() const { return static_cast<Bicho*>(destinoCuerpo.objetivo); }
    Bicho* GetTransfer() const { return static_cast<Bicho*>(transfer.objetivo); }
    Bicho* GetPuerta() const { return static_cast<Bicho*>(puerta.objetivo); }
    // Exists, not locked by a network player and towed by no one.
    static bool IsCogible(const Bicho* cuerpo);
    // The point moved onto a polygon that holds the character when its own does not; false when
    // there is no polygon or none near holds it.
    static bool AjustaDestino(Bicho* b, ComporUsuario* c, PosMundo& p);
    // A hit on a carrier: once per run the action ends, putting down what it carries, and the unit
    // takes the hit; true.
    static bool SueltaPorGolpe(AccionUsuario& a, intptr_t parametro);
    // After a failed load: what the block named leaves the carrier's towing list where it lies.
    static void QuitaDelRemolque(Bicho* portador, Bicho* llevado);
    // Points a reference at the entity, or at nothing.
    static void ApuntaA(RefSegura& r, Bicho* b);
    bool IsLlevando() const;

    int32_t estado = REPOSO;
    RefSegura cadaver;
    RefSegura destinoCuerpo;
    RefSegura transfer;
    RefSegura puerta;
    uint8_t arrastrar = 0;
    uint32_t anguloSoltar = 0;
    PosMundo posSoltar;
    PosMundo posEnterrar;
    uint8_t esperaPad = 0;
    uint8_t esperaTeclado = 0;
    int32_t valorOrden = 1;
    uint8_t ocultarAlSoltar = 0;

private:
    void Limpia();
    void LimpiaObjetivos();
    void Coge(const Orden& o);
    void TiraSobre(const Orden& o);
    // Order 72: walks to the shore point from which the body is thrown at the water point.
    void TiraAlAgua(const Orden& o);
    // The body let go into the water ahead of the shore point (or at it), then the end.
    void SueltaAlAgua();
    void Entierra(const Orden& o);
    void Anda(const Orden& o);
    void Para();
    void UsaPaso(const Orden& o);
    void AvanzaConPad(const Orden& o);
    void BuceaConTeclado(const Orden& o);
    // Order 218: walks to the interior door with the body, to open or close it there.
    void VaAPuerta(const Orden& o);
    // Neither locked nor barred.
    bool IsPuertaUsable() const;
    void Recoge();
    // The body leaves the towing list at the point (or through the window being thrown at).
    void SueltaEn(const PosMundo& p);
    void EntierraCuerpo();
    void SueltaCerca();
    // The sound, the splash on water, the unhooking and the put-down event.
    void AlSoltar(Bicho* cuerpo, const PosMundo& p);
    void FueraDeJuego(Bicho* cuerpo);
    void Lanza();
    void CruzaTransferPoligono();
    void Reposa();
};
