// Hiding and burying. AUEsconderse walks the character to a hiding place (order 194), turns to it,
// crouches when the place asks for it and goes in; leaving is an order of its own (195, 196, 30).
// AUEnterrarse walks to a point (order 197), digs in and stays buried, out of two of the world's
// category lists, until order 198 or 30.
#pragma once

#include "Juego/AccionesUsuario/AccionCuerpoACuerpo.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

class DatosEscondite;

// No logical posture record, or posture NORMAL: a stop order then aborts a walk instead of ending.
bool EnPosturaNormal(const Bicho* b);

class AUEsconderse : public AccionCuerpoACuerpo {
public:
    enum : int32_t { REPOSO = 0, ANDANDO = 1, GIRANDO = 2, AGACHANDOSE = 3, ESCONDIDO = 4, PARANDO = 5 };
    static constexpr int32_t kCodigo = 53;
    enum : int32_t {
        V_ESCONDETE = 194,
        V_SAL_DEL_ESCONDITE = 195,
        V_SAL_DEL_ESCONDITE_CON_ANGULO = 196,
        V_SAL_DE_VEHICULO = 30,
    };
    // The unit's message that starts a character hidden in its place.
    static constexpr int32_t kMensajeEscondido = 219;
    static constexpr int32_t kEventoEntra = 137, kEventoEscondidoAlEmpezar = 228;
    static constexpr int32_t kEventoSaleHacia = 139, kEventoSaleEn = 140;
    // flagsEstado of a small character, which small-only places take.
    static constexpr uint32_t kCanijo = 0x400;

    int Update() override;
    bool OnEvento(const Orden& o) override;
    bool OnMensaje(int32_t codigo, intptr_t parametro) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void IniciaPorMensaje(int32_t codigo, intptr_t parametro) override { OnMensaje(codigo, parametro); }
    // Hidden: the place puts the character out, facing the asked heading, or where it stood facing
    // away, or (no position kept) by itself at heading 0.
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return !escondido; }
    int32_t GetCodigo() override { return kCodigo; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, state, place, hidden byte, position, exit byte, both headings. A missing
    // place, a bad position or a state out of range fails the load (1).
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    // The place publishes its record and takes this character (small-only places small ones).
    bool IsUsable(const Bicho* lugar) const;
    // Usable and not full.
    bool TieneSitio(const Bicho* lugar) const;

    int32_t estado = REPOSO;
    uint8_t escondido = 0;
    PosMundo posPrevia;
    uint32_t rumboPrevio = 0;
    uint32_t rumboSalida = 0;
    uint8_t salirConRumbo = 0;

private:
    void Limpia() override;
    void Entra();
    void Rechaza();
};

class AUEnterrarse : public AccionUsuario {
public:
    enum : int32_t { REPOSO = 0, ANDANDO = 1, CAVANDO = 2, ENTERRADO = 3, PARANDO = 4 };
    static constexpr int32_t kCodigo = 54;
    enum : int32_t { V_ENTIERRATE = 197, V_SAL_DEL_HOYO = 198 };
    // The world's category lists 4 and 8, which a buried character leaves.
    static constexpr uint32_t kListas = 12;
    static constexpr uint32_t kMarcado = 0x4;

    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    // A buried character that left the lists goes back into them.
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return estado == REPOSO || estado == ANDANDO; }
    int32_t GetCodigo() override { return kCodigo; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, state, buried byte, marked byte and the point. A bad position or a state
    // out of range fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t estado = REPOSO;
    uint8_t enterrado = 0;
    uint8_t yaMarcado = 0;
    PosMundo posHoyo;

private:
    void Limpia();
    void TomaMarca();
};
