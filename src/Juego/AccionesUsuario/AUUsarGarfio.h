// Everything a player character does with a grappling hook: throws it up onto a wall edge or a
// window, lowers it from a wall top or out of a window, climbs the rope of a hanging hook (up,
// down, pausing, letting go), looks through the window at the rope's top, and lays the hook's
// rope on the ground from a first to a second position and holds it stretched.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

class AristaPoligono;
class ObjetoMundo;
class RegistroGancho;

class AUUsarGarfio : public AccionUsuario {
public:
    enum : int32_t {
        REPOSO = 0,
        A_PRIMERA = 1,        // walking to the rope's first position
        EN_PRIMERA = 2,       // there, waiting for the second position
        TENDIENDO = 3,        // the motor walks to the second position laying the rope
        SUJETANDO = 4,        // holding the laid rope
        A_COLOCAR = 5,        // walking to the placing spot or the window (throw, or lowering at a wall)
        A_VENTANA_SOLTAR = 6, // walking to a window to lower the hook out of it
        COLOCANDO = 7,        // the placing animation
        A_CUERDA = 8,         // walking to a hanging rope
        COGIENDO = 9,         // taking hold of the rope from below
        EN_CUERDA = 10,       // on the rope, climbing or hanging
        LEVANTANDO = 11,      // standing up at the rope
        QUIETO = 12,          // holding still on the rope
        SOLTANDO = 13,        // letting go of the rope
        VOLVIENDO = 14,       // walking back to the first position to lay the rope again
        A_ALTURA_VENTANA = 15,
        ANIM_MIRAR = 16,
        MIRANDO = 17,
        LEVANTANDO_VENTANA = 18, // standing up before lowering out of a window
        ESPERANDO_GANCHO = 19,   // waiting for the hook's message after lowering out of a window
    };
    // Orders taken.
    enum : int32_t {
        V_DEJA_DE_IR = 21,
        V_DEJA_DE_ASOMARTE = 122,
        V_CUELATE_POR_TRANSFER_ASOMADO = 124,
        V_PON_GARFIO = 319,
        V_GUARDA_PRIMERA_POSICION_CABLE_GARFIO = 320,
        V_CUELGA_GARFIO_DE_VENTANA = 321,
        V_DESCUELGA_GARFIO_DE_VENTANA = 322,
        V_CUELGA_GARFIO_DE_PARED = 323,
        V_ANULA_TENDER_CABLE_GARFIO = 324,
        V_USA_GARFIO = 325,
        V_PAUSA_ESCALADA_GARFIO = 326,
        V_SUBE_GARFIO = 327,
        V_BAJA_GARFIO = 328,
        V_MIRAR_POR_VENTANA_DESDE_GARFIO = 330,
    };
    // The hook reports its rope in place.
    static constexpr int32_t kMensajeGanchoListo = 74;
    // The unit's grip endurance ran out.
    static constexpr int32_t kMensajeAgarre = 177;
    // The laid rope's ends stand this high above the ground.
    static constexpr float kAlturaCuerda = 15.0f;

    ~AUUsarGarfio() override {
        if (cargada) Limpia();
    }
    void Release() override {
        if (cargada) ReleaseB();
        Limpia();
    }
    int Init(NodoMsb* definicion) override;
    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    bool OnMensaje(int32_t codigo, intptr_t parametro) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void IniciaPorMensaje(int32_t codigo, intptr_t parametro) override { OnMensaje(codigo, parametro); }
    // Stops walk and animation, takes up a laid rope, places a hook whose placing animation was
    // cut short, and closes a look. The motor's rope climbing goes on: the character keeps hanging.
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return 93; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, the rope's key, state, scenario, the rope-laid and hook-placed bytes, the
    // hook, the wall edge, the window, the three positions, the event id and four flag bytes. A
    // missing rope, entity, edge or polygon, a state outside 0-19 or a flag above 1 fails the load
    // (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    // The placing animation for the throw flag and the present posture.
    int32_t GetAnimColocar() const;
    // The hook's record when it is a hook with one.
    RegistroGancho* GetRegistro() const;

    ObjetoMundo* cuerda = nullptr;
    int32_t estado = REPOSO;
    int32_t escenario = -1;
    uint8_t cuerdaTendida = 0;
    uint8_t ganchoPuesto = 0;
    Bicho* gancho = nullptr;
    Bicho* ventana = nullptr;
    AristaPoligono* pared = nullptr;
    PosMundo primera;
    PosMundo segunda;
    PosMundo sitio;
    int32_t idEvento = -1;
    uint8_t eventoEnCola = 0;
    uint8_t listo = 0;
    uint8_t enVentana = 0;
    uint8_t lanzar = 0;

private:
    void Limpia();
    bool GanchoUsable() const;
    bool Agachado() const;
    bool EnCuerda() const;
    int32_t EstadoMotor() const;
    void BloqueaGancho(bool bloquea);
    void Rechaza();
    void GuardaPrimera(const Orden& o);
    void PonGarfio(const Orden& o);
    void TiendeCuerda(bool elevada);
    void SigueCuerda();
    void QuitaCuerda(bool suelta);
    void ColocaEnVentana(const Orden& o);
    void ColocaEnPared(const Orden& o);
    void EmpiezaColocar();
    void ColocaGancho();
    void UsaGarfio(const Orden& o);
    void Coge();
    void IniciaMirada();
    bool PasoInterior() const;
    void CierraMirada();
    void QuitaEvento();
};
