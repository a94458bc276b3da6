// Picks up a large object lying in the world, a crate or a barrel (order 235), carries it while
// walking, stopping and using passages, and sets it down beside the carrier when it ends.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Bichos/RefSegura.h"

#include <cstdint>

class AUTransportaObjeto : public AccionUsuario {
public:
    enum : int32_t { REPOSO = 0, HACIA_OBJETO = 1, CARGANDO = 2, ANDANDO = 3, LEVANTANDO = 4, POR_PASO = 5 };
    enum : int32_t { V_VETE_A_PUNTO = 20, V_DEJA_DE_IR = 21, V_USA_PASO = 43, V_TRANSPORTA = 235 };
    static constexpr int32_t kEventoCogido = 197, kEventoSoltado = 198;
    // Carry modes: a barrel, any other object.
    static constexpr int32_t kModoBarril = 4, kModoObjeto = 2;

    ~AUTransportaObjeto() override;
    void Release() override {
        if (cargada) ReleaseB();
        Limpia();
    }
    int Init(NodoMsb* definicion) override;
    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    // A hit sets the object down first (once per run), then the unit takes it.
    bool OnMensaje(int32_t codigo, intptr_t parametro) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    // Sets a carried object down beside the carrier, or where it is when there is no room.
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    bool SigueTrasTeleporte() override { return true; }
    void OnTeleporta() override;
    int32_t GetCodigo() override { return 68; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, estado, the object and the passage by name and the reserved byte. A name
    // that names nothing or a state out of range fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    Bicho* GetObjetivo() const { return static_cast<Bicho*>(objetivo.objetivo); }
    Bicho* GetTransfer() const { return static_cast<Bicho*>(transfer.objetivo); }
    bool IsLlevando() const;

    int32_t estado = REPOSO;
    RefSegura objetivo;
    RefSegura transfer;
    uint8_t reservado = 0;

private:
    void Limpia();
    void Transporta(const Orden& o);
    void Anda(const Orden& o);
    void UsaPaso(const Orden& o);
    void Recoge();
    void Suelta();
};
