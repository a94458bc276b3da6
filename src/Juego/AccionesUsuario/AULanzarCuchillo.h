// Throws the character's knife at a character (order 314), a dummy (315) or a point (316). No
// flight: at the throw's release frame a struck entity gets the stab's impact and the knife lies at
// its feet; at a point the knife is only put down.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Bichos/RefSegura.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

class Dummy;

class AULanzarCuchillo : public AccionUsuario {
public:
    enum : int32_t { REPOSO = 0, LANZANDO = 1, LANZADO = 2 };
    static constexpr int32_t kCodigo = 91;
    enum : int32_t { V_LANZA_CUCHILLO_A_BICHO = 314, V_LANZA_CUCHILLO_A_DUMMY = 315, V_LANZA_CUCHILLO_A_POS = 316 };
    // The knife count goes to word 49, the knife bit to word 11.
    static constexpr int32_t kPalabraCuchillos = 49;
    static constexpr int32_t kPalabraBit = 11;
    static constexpr uint32_t kBitCuchillo = 0x80;
    static constexpr int32_t kFisicoAgachado = 11;

    ~AULanzarCuchillo() override;
    void Release() override {
        if (cargada) ReleaseB();
    }
    int Init(NodoMsb* definicion) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    bool SigueTrasTeleporte() override { return true; }
    int32_t GetCodigo() override { return kCodigo; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, the state, the point, the character and the dummy (a presence word and its
    // owner's name). A name that finds nothing, an owner without a dummy or a state out of range
    // fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    // The throw animation for the character's physical state.
    int32_t GetAnimLanzar() const;
    // The knife strikes or lands; nothing without a knife or a target.
    void Lanzar();

    Bicho* GetObjetivoBicho() const { return static_cast<Bicho*>(objetivoBicho.objetivo); }
    Dummy* GetObjetivoDummy() const { return static_cast<Dummy*>(objetivoDummy.objetivo); }

    int32_t estado = REPOSO;
    RefSegura objetivoBicho;
    RefSegura objetivoDummy;
    PosMundo posObjetivo;

private:
    void SetObjetivos(Bicho* b, Dummy* d, const PosMundo& p);
    // Strikes the entity and puts the knife down near it.
    void Golpea(Bicho* victima, const float (&sonido)[3], int32_t escenarioSonido, Bicho* cuchillo);
};
