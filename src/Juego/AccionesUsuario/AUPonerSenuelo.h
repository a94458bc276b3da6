// Puts a decoy down at a chosen point (order 49): the walk to a stand point beside it, the put-down
// animation and the decoy leaving the hand at its action point. Order 21 puts it down at once.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Bichos/RefSegura.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

// Where the character puts an item down near a chosen point: the point made admissible for the
// character, a free place beside it for the item and the character's approach to that place.
// False when the point has no floor or either place has none; `angulo`, when given, takes the
// heading the place search gives.
bool FindSitioSoltar(Bicho* b, ComporUsuario* c, Bicho* objeto, const PosMundo& punto, bool corriendo, PosMundo& parada,
                     PosMundo& lugar, uint32_t* angulo = nullptr);

class AUPonerSenuelo : public AccionUsuario {
public:
    enum : int32_t { REPOSO = 0, ANDANDO = 1, SOLTANDO = 2 };
    enum : int32_t { V_DEJA_DE_IR = 21, V_PON_SENUELO = 49 };

    ~AUPonerSenuelo() override;
    void Release() override {
        if (cargada) ReleaseB();
        Limpia();
    }
    int Init(NodoMsb* definicion) override;
    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    // An end during the put-down leaves the decoy on the ground.
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return 9; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, estado, the decoy by name, soltado and the place. A failed reference or
    // place, or a state out of range, fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    Bicho* GetSenuelo() const { return static_cast<Bicho*>(senuelo.objetivo); }
    // The put-down animation for the character's posture.
    int32_t GetAnimSoltar() const;

    int32_t estado = REPOSO;
    RefSegura senuelo;
    PosMundo posSenuelo;
    uint8_t soltado = 0;

private:
    void Limpia();
    void SetSenuelo(Bicho* b);
    void Empieza(const Orden& o);
    bool EnMano() const;
    // Soltar with the decoy still in the hand.
    void SueltaSiEnMano();
    void Suelta();
};
