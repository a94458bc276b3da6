// Sets an item the character holds down on the ground beside it (order 46, from the game view):
// a free spot is found, the character turns to it and plays the set-down animation, and the item
// leaves the backpack on the animation's event, or at once when there is no animation.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Bichos/RefSegura.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

class AUSoltarBicho : public AccionUsuario {
public:
    // State 2 is never entered.
    enum : int32_t { REPOSO = 0, GIRANDO = 1, SOLTANDO = 3 };
    enum : int32_t { V_DEJA_DE_IR = 21, V_SOLTAR = 46 };
    // Spot kinds: water, dry ground or shallow water, a boat's spot on a shore.
    static constexpr int32_t kSitioAgua = 0, kSitioTierra = 4, kSitioBote = 5;

    ~AUSoltarBicho() override;
    void Release() override {
        if (cargada) ReleaseB();
        Limpia();
    }
    int Init(NodoMsb* definicion) override;
    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    // An item not yet down while its animation runs is put down now.
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    int32_t GetCodigo() override { return 11; }
    // The base fields, estado, the item by name, the spot and the put-down flag. A name that names
    // nothing or a state out of range fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    Bicho* GetObjeto() const { return static_cast<Bicho*>(objeto.objetivo); }
    // The spot kind for the item where the character stands.
    int32_t GetTipoSitio() const;
    // The set-down animation for the character's posture and the item; -1 for none.
    int32_t GetAnimSoltar() const;

    int32_t estado = REPOSO;
    RefSegura objeto;
    PosMundo posSoltar;
    uint8_t soltado = 0;

private:
    void Limpia();
    void SetObjeto(Bicho* b);
    void Empieza(const Orden& o);
    // Not inside another entity, the item held and not in use.
    bool PuedeSoltar() const;
    // The item leaves the backpack for the spot when the spot is still free.
    void Suelta();
};
