// Dresses a character in a costume it carries (snow suit, diving suit, prisoner clothes, dress,
// enemy uniform of a rank, allied snow suit), standing it up first, and takes the worn one off.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Bichos/RefSegura.h"

#include <cstdint>

class AUPonerseTraje : public AccionUsuario {
public:
    enum : int32_t { REPOSO = 0, LEVANTANDO = 1 };
    enum : int32_t { V_DEJA_DE_IR = 21, V_QUITAR_TRAJE = 262, V_QUITATE_DISFRAZ = 272 };

    ~AUPonerseTraje() override;
    void Release() override {
        if (cargada) ReleaseB();
        Limpia();
    }
    int Init(NodoMsb* definicion) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    // No message is taken, not even a hit.
    bool OnMensaje(int32_t, intptr_t) override { return false; }
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void IniciaPorMensaje(int32_t codigo, intptr_t parametro) override { OnMensaje(codigo, parametro); }
    // A new order (reason 1) while standing up finishes the posture at once and dresses.
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return 78; }
    // The bits of the costumes carried and the worn one's kind and rank.
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, estado and the costume by name. A costume that names nothing or a state
    // out of range fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    // The first costume carried of that kind and rank (the snow flag compared when asked); null
    // for none.
    Bicho* BuscaTraje(int32_t tipo, int32_t rango, int32_t nieve = -1) const;
    Bicho* GetTraje() const { return static_cast<Bicho*>(traje.objetivo); }

    int32_t estado = REPOSO;
    RefSegura traje;

private:
    void Limpia();
    void SetTrajeRef(Bicho* b);
    void Empieza(int32_t tipo, int32_t rango, int32_t nieve);
    // Takes the worn one off and puts the found one on.
    void Viste();
};
