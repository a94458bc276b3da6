// The death component of a character: its life, the damage and kind of death of each impact, the
// delayed effect of an impact, the vital states (alive, hurt, dying, dead), revival and the body
// left behind.
#pragma once

#include "Juego/Bichos/PlantillaOrden.h"

#include <cstdint>

class Bicho;
class GestorMovimiento;
class NodoMsb;
class StreamGrabacion;
struct PosGuardada;

class Muerte {
public:
    enum EstadoVital : int32_t { VIVO = 0, HERIDO = 1, MURIENDO = 2, MUERTO = 3 };
    // Report words: 1 nothing new, 2 hit or down, 3 recovered or dead.
    static constexpr int32_t kSinNovedad = 1;
    static constexpr int32_t kGolpeado = 2;
    static constexpr int32_t kImpactoTerminado = 3;
    // Messages it handles.
    enum : int32_t { MSG_REVIVIR = 112, MSG_COGER_CUERPO = 197, MSG_SOLTAR_CUERPO = 198 };
    enum : int32_t { MSG_COGER_CUERPO_B = 201, MSG_SOLTAR_CUERPO_B = 202 };

    Muerte() { Reset(); }
    virtual ~Muerte() = default;
    // Resets, marks loaded, and takes whether the owner burns and whether corpses are kept.
    virtual int Init(NodoMsb* nodo, bool quema);
    void Reset();
    virtual void Release() { cargado = 0; }
    uint8_t ReleaseB() {
        const uint8_t v = cargado;
        cargado = 0;
        return v;
    }
    // Attaches and computes the life from the data, the side and the difficulty.
    virtual int SetBicho(Bicho* b);
    void ClearBicho() { bicho = nullptr; }
    virtual void QuitaBicho() { ClearBicho(); }
    void SetGestorMovimiento(GestorMovimiento* g) { gestor = g; }
    void ClearGestorMovimiento() { gestor = nullptr; }

    // The life the impact would leave, without applying it; the death kind in reaccion. On a cable
    // an impact outside the fixed kinds kills whatever its damage.
    virtual int32_t CalculaDanio(const RegistroImpacto& impacto, int32_t* reaccion) const;
    // The impact takes effect after its delay, on a later Update.
    virtual void RecibeImpacto(const RegistroImpacto& impacto);
    virtual void Update();
    void HandleMensaje(int32_t codigo, Bicho* otro);
    // The report word; it goes back to 1 unless it is 2.
    virtual int ConsumeEstado();
    // The report word, left as it is.
    virtual int32_t GetEstado() const { return estado; }
    // 0 unhurt, 1 wounded, 2 no life left.
    int32_t GetEstadoVida() const;
    void TerminaCaida();
    // Brings a dying or dead ally back (its state becomes alive through SetEstadoVital).
    void Recupera();
    void SetEstadoVital(int32_t s);
    // 0 on success; a block out of range fails, marking the stream.
    int Serializa(int grabar, StreamGrabacion* s);

    Bicho* bicho = nullptr;
    GestorMovimiento* gestor = nullptr;
    int32_t estadoVital = VIVO;
    int32_t estado = kSinNovedad; // report word
    int32_t tipoMuerte = 0;
    int32_t modoFuego = 0;
    int32_t cuentaGiro = -1;
    int32_t cuentaAnim = -1;
    int32_t retardoImpacto = -1;
    int32_t cuentaFuego = -1;
    int32_t vidaPendiente = 0;
    int32_t cuentaRestos = -1;
    uint8_t colocarCuerpo = 1;
    uint8_t colocarEnAgua = 0;
    int32_t animMuerte = -1;
    uint32_t pasoGiro = 0;
    uint64_t mascaraGuardada = 0;
    uint8_t sinAnimHerido = 0;
    uint8_t quema = 1;
    uint8_t inmuneFuego = 0;
    uint8_t esperaParacaidas = 0;
    uint8_t guardaCadaveres = 1;
    int32_t tipoImpactoMortal = 0;
    uint8_t cargado = 0;
    // The owner's kind mask as the death sets it; the owner's perception words (first word low)
    // take each mask set, so that the others notice a body and its remains.
    uint64_t mascaraTipos = 0;
    // Set by an animal that fell asleep on drugged food; saved in the block's first spare byte.
    uint8_t narcotizado = 0;
    // Set while its owner's behaviour plays an action animation that holds the body (lying knocked
    // out, lying tied); saved in the block's second spare byte.
    uint8_t animAccionEnUso = 0;

private:
    // The kind mask, written to the owner's perception words too.
    void PonMascaraTipos(uint64_t m);
    void EmpiezaHerido();
    void EmpiezaMorir();
    void EmpiezaMuerto();
    void Reanuda();
    void PonAnimEstado();
    // Dying by a blast: once the motor's flight is over, the lying form of its explosion animation.
    void FinExplosion();
    // Display bit 0 of a body that may be revived, unless it carries the used-body mark.
    void MarcaRevivible();
    void ActualizaMuerto();
    void PreparaGiro();
    void SonidoMuerte(bool muriendo);
    void RegistraAsesino(const RegistroImpacto& impacto);
    void DegradaTraje();
    void HuyeArdiendo();
    void CalculaHuidaFuego(PosGuardada& destino) const;
    void ColocaCuerpo();
    bool MotorTerminado() const;
};
