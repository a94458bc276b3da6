// Throws dog food, plain (order 226) or drugged (227), onto a point: the held item itself is put
// down there at the release frame and told of the throw (event 129); its own behaviour flies and
// lands it.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

class AUComidaPerro : public AccionUsuario {
public:
    enum : int32_t { REPOSO = 0, LANZANDO = 2 };
    enum : int32_t { V_LANZARCOMIDAPERRO = 226, V_LANZARCOMIDAPERRO_NARCOTIZADA = 227 };
    static constexpr int32_t kCodigo = 64;
    // 2 degrees as a binary angle.
    static constexpr uint32_t kToleranciaGiro = 23860929;
    static constexpr int32_t kPalabraBits = 12;
    static constexpr uint32_t kBitComida = 0x4, kBitComidaNarcotizada = 0x8;

    int Init(NodoMsb* definicion) override;
    int Update() override;
    // An order during a throw is taken and ignored, its kind too.
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    // A throw cut short before its release still goes.
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return kCodigo; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, the state, the point, the released and drugged bytes and the drugged item. A
    // name that finds nothing, a state other than 0 or 2 or a byte above 1 fails the load (1) and
    // releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t GetAnimLanzar() const;

    int32_t estado = REPOSO;
    PosMundo posObjetivo;
    uint8_t soltado = 0;
    uint8_t narcotizada = 0;
    Bicho* objetoNarcotizado = nullptr;

private:
    void Limpia();
    // The item of the running throw while still held; null otherwise.
    Bicho* GetObjeto() const;
    void Suelta();
};
