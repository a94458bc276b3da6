// Picks up an object lying in the world (order 44): the walk to it, the turn, the pick animation
// and, at its action point, the taking: into the backpack or a held stack, a backpack's or grenade
// box's contents, a costume, a mission collectable, a mine, a bomb taken back, a ladder or hook
// taken up first by the world.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Bichos/RefSegura.h"

#include <cstdint>

class AUCoger : public AccionUsuario {
public:
    enum : int32_t { REPOSO = 0, ANDANDO = 1, COGIENDO = 2, PARANDO = 3, GIRANDO = 4, ESPERA_RECOGIDA = 5 };
    static constexpr uint32_t kMascaraInicial = 0xEFFFE;
    // Type codes of the kinds the taking step tells apart.
    static constexpr uint32_t kTipoBombaActiva = 7;
    static constexpr uint32_t kTipoCajaGranadas = 63;
    static constexpr uint32_t kTipoMochila = 81;
    // The explosives expert's allied index.
    static constexpr int32_t kIndiceArtificiero = 4;

    ~AUCoger() override;
    void Release() override {
        if (cargada) ReleaseB();
    }
    int Init(NodoMsb* definicion) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    bool OnMensaje(int32_t codigo, intptr_t parametro) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return 6; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, then the 19-byte block field by field (padding zero) and the target by name.
    // A target that names nothing or a state outside 0-5 fails the load (1) and releases the
    // action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    Bicho* GetObjetivo() const { return static_cast<Bicho*>(objetivo.objetivo); }
    // Whether the target can be taken by the unit now.
    bool PuedeCoger() const;
    // The pick animation for the unit and target; -1 for none.
    int32_t GetAnimCoger() const;
    // The pose set on the model when a pick is cut short: the diving, standing or ground pick.
    int32_t GetAnimInterrumpida() const;

    int32_t estado = REPOSO;
    int32_t contador = 0;
    uint8_t animEmpezada = 0;
    uint32_t mascaraCoger = 0;
    uint8_t escalaRecogida = 0;
    uint8_t ganchoRecogido = 0;
    uint8_t hecho = 0;
    RefSegura objetivo;

private:
    void Limpia();
    void SetObjetivo(Bicho* b);
    void Empieza(const Orden& o);
    void EmpiezaEnVentana(Bicho* o);
    void PasoAproximacion();
    void PasoGiro();
    void PasoCogiendo();
    void RecogeOCoge();
    void EmpiezaCoger();
    // The taking step: a collectable is marked, anything else goes to Coger.
    void Toma();
    void Coger(Bicho* o);
    // The new-item notice: the manual page of a newly met item kind.
    void AvisaObjetoNuevo(Bicho* o);
    void CogeMochila(Bicho* mochila);
    void CogeApilable(Bicho* o, Bicho* igual);
    void SueltaNumeroBomba(Bicho* bomba);
};
