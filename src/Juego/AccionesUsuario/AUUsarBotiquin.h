// Heals a character, or the unit itself, with a dose of the held medikit (order 156): the walk,
// standing up first, the turn, the crouched full heal of a captive or the healing animation, and
// the former posture taken again.
#pragma once

#include "Juego/AccionesUsuario/AccionCuerpoACuerpo.h"

#include <cstdint>

class AUUsarBotiquin : public AccionCuerpoACuerpo {
public:
    enum : int32_t {
        REPOSO = 0,
        ANDANDO = 1,
        LEVANTANDOSE = 2,
        AGACHANDOSE = 3,
        CURANDO = 4,
        INCORPORANDOSE = 5,
        RECUPERANDO_POSTURA = 6,
        GIRANDO = 7
    };
    static constexpr int32_t kOrdenCurar = 156;
    // To the medikit (a dose used), to the patient (treatment begins, ends).
    static constexpr int32_t kEventoDosis = 110;
    static constexpr int32_t kEventoEmpieza = 111;
    static constexpr int32_t kEventoAcaba = 112;
    // The ticks of a captive's crouched treatment.
    static constexpr int32_t kTicksCautivo = 20;
    // Bit of flagsCautivo: healed to full life while the unit crouches beside it.
    static constexpr uint32_t kCautivoCuraCompleta = 0x1;

    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    bool SigueTrasTeleporte() override { return true; }
    int32_t GetCodigo() override { return 38; }
    // Word 11 bit 0x80000 with a visible medikit held, word 12 bit 0x100000 with a visible food can.
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, then state, patient by name, counter, kept posture and the healed byte. A
    // missing patient or a state outside 0-7 fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    Bicho* GetPaciente() const { return GetVictima(); }

    int32_t estado = REPOSO;
    int32_t contador = 0;
    int32_t posturaGuardada = -1;
    uint8_t curado = 0;

private:
    void Limpia() override;
    void Empieza(const Orden& o);
    // Arrived or stood up: the turn to the patient, or the end without one.
    void GiraAlPaciente();
    // One dose of the first held medikit and the treatment animation; nothing without a medikit.
    void Curar();
    void FinCuracion();
    // The posture the unit had before standing up for the heal, when it had another.
    void RecuperaPostura();
    bool EsCautivo() const;
};
