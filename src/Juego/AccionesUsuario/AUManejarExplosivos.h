// The explosives expert's action: an explosive from the backpack put down at a point (orders
// 178-181), the placed active bombs of a button detonated (182-186), an armed mine deactivated
// (187), and the interface record kept up to date with the explosives carried and placed.
#pragma once

#include "Juego/AccionesUsuario/AccionCuerpoACuerpo.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

class AUManejarExplosivos : public AccionCuerpoACuerpo {
public:
    enum : int32_t {
        REPOSO = 0,
        A_MINA = 1,
        GIRANDO_A_MINA = 2,
        A_PUNTO = 3,
        GIRANDO_A_PUNTO = 4,
        SOLTANDO = 5,
        DESACTIVANDO = 6,
        DESACTIVADA = 7,
        PARANDO = 8
    };
    enum : int32_t {
        V_PON_BOMBA_ACT = 178,
        V_PON_BOMBA = 179,
        V_PON_MINA = 180,
        V_PON_MINA_CONTRACARRO = 181,
        V_DETONA_1 = 182,
        V_DETONA_5 = 186,
        V_DESACTIVA_MINA = 187
    };
    // To an explosive put down and to each bomb fired; to a mine set out for, deactivated, left.
    static constexpr int32_t kEventoActiva = 124;
    static constexpr int32_t kEventoDesactivada = 125;
    static constexpr int32_t kEventoVaADesactivar = 126;
    static constexpr int32_t kEventoDejada = 127;
    // Active bomb flags (first type-data word): spent, placed. Its number is the second word.
    static constexpr int32_t kBombaGastada = 0x1;
    static constexpr int32_t kBombaPuesta = 0x8;

    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    // A put-down or deactivation under way is completed first.
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return 48; }
    // The carried bombs, active bombs and mine stacks, and the placed active bombs (numbered and
    // listed as they are first seen).
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, then state, the explosive or mine by name, the two done bytes and the drop
    // position. A missing entity, a state outside 0-8 or a bad byte fails the load (1) and releases
    // the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    Bicho* GetObjetivo() const { return GetVictima(); }
    // The unit holds an activator that numbers the buttons from 0 (see the record's words 12, 20).
    bool TieneActivador(const EstadoInterfazUnidad& e) const;

    int32_t estado = REPOSO;
    uint8_t soltado = 0;
    uint8_t desactivado = 0;
    PosMundo posSoltar;

private:
    void Limpia() override;
    void Colocar(const Orden& o, uint32_t tipo);
    void Soltar();
    void Detonar(int32_t boton);
    void Desactivar(Bicho* mina, bool corre);
    void Rechaza();
    // Ends the stage under way: a put-down or deactivation is completed, a mine left is told.
    void Cancela(bool paraAnim);
    int32_t GetAnimSoltar() const;
};
