// Stabs a character with the knife (order 19): the approach, then a neck stab from behind shared
// by both models, or a side stab whose variant depends on who is on the ground. Either blow kills.
#pragma once

#include "Juego/AccionesUsuario/AccionCuerpoACuerpo.h"
#include "Juego/Bichos/Bicho.h"

#include <cstdint>

class AUAcuchillar : public AccionCuerpoACuerpo {
public:
    enum : int32_t {
        REPOSO = 0,
        APROXIMANDO = 1,
        APROX_COSTADO = 2,
        APROX_CUELLO = 3,
        COSTADO = 4,
        CUELLO = 5,
        PARANDO = 6,
    };
    // The order's character may be stabbed or pushed while its flagsControl has this bit, or its use
    // mask (flagsA, where a soldier's behaviour keeps the bit).
    static constexpr uint32_t kBitCuerpoACuerpo = 0x4;
    static bool AdmiteCuerpoACuerpo(const Bicho* v) { return v && ((v->flagsControl | v->flagsA) & kBitCuerpoACuerpo); }
    // The neck stab's limits: facing within 23 degrees, heights less than 10 apart.
    static constexpr uint32_t kMaxAnguloCuello = uint32_t((uint64_t(1) << 31) * 23 / 180);
    static constexpr float kMaxAlturaCuello = 10.0f;
    static constexpr int32_t kPlantillaCostado = 2;
    static constexpr int32_t kPlantillaCuello = 3;
    static constexpr float kVolumenGolpe = 0.75f;
    // Sent to the victim as the side stab starts.
    static constexpr int32_t kEventoParate = 169;

    // The blow animations' ids.
    enum : int32_t { ANIM_CUELLO, ANIM_COSTADO, ANIM_ENEMIGO_EN_TIERRA, ANIM_EN_TIERRA, ANIM_TIERRA_A_TIERRA };
    static int32_t IdAnim(int32_t cual);

    ~AUAcuchillar() override;
    void Release() override {
        if (cargada) ReleaseB();
    }
    // A sound that cannot be preloaded does not fail it.
    int Init(NodoMsb* definicion) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return 2; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, the state, the victim by name and the 16-byte block field by field (padding
    // zero). A victim that names nothing or a state outside 0-6 fails the load (1) and releases
    // the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    // Back-turned victim on the same level, attacker not crouched, neither inside another entity.
    bool PuedeCuello() const;
    // Stunned, lying, crouched or, without a logical posture, in pedestrian state 11 or 17.
    static bool VictimaEnSuelo(const Bicho* v);

    int32_t estado = REPOSO;
    uint8_t correr = 0;
    uint8_t reservado = 0;
    int32_t frameGolpe = 0;
    uint8_t golpeDado = 0;
    int32_t animacion = -1;

private:
    void Limpia();
    void IniciaAtaque(const Orden& o);
    void Aproxima(bool corriendo);
    // The approach kinds of the go-to-character order: the ordinary one and the close one behind the neck.
    static constexpr int32_t kAproxNormal = 2, kAproxCuello = 5;
    void IniciaCostado();
    void IniciaCuello();
    // The blow lands on the victim: the impact of the template, with the sound when asked.
    void Golpea(int32_t plantilla, bool sonido);
    // The blow not landed yet lands now (side template, with sound), then the blow animation is
    // set on the model; for an order that replaces a running blow.
    void CierraGolpe();
};

// The knife's sound ("CUCH" at the blow's volume) at a point of a scenario, with the attacker's name.
void SuenaCuchillo(const float (&pos)[3], int32_t escenario, const Bicho* atacante);
