// The approach planner: where a character has to stand to reach another entity, walked there
// through its path tool, the goal kept up to date while the target moves.
#pragma once

#include "Juego/Bichos/RefSegura.h"

#include <cstdint>

class Bicho;
class PathTool;
class PoligonoSuelo;
class StreamGrabacion;

class Aproximador {
public:
    enum : int32_t { TRABAJANDO = 0, FALLIDO = 1, LLEGADO = 2 };

    Aproximador() = default;
    Aproximador(const Aproximador&) = delete;
    Aproximador& operator=(const Aproximador&) = delete;

    // Every field cleared and the owner bound; 0, or 1 (inactive) without an owner.
    int Init(Bicho* b);
    void SetPathTool(PathTool* p) { pathTool = p; }
    void Desactiva() { activo = 0; }
    // References unlinked, every field cleared, state failed.
    void Reset();
    void Release();

    // A request: target, approach kind, speed, movement kind, run, path options, path choice,
    // capability flags, turn on arrival. 0 accepted (state 0 walking or 2 already there), 1 refused.
    int Pide(Bicho* t, int32_t tipo, float vel, int32_t tipoMov, uint8_t corre, int32_t opciones, uint8_t opcion,
             int32_t flags, int32_t girar);
    // Once per tick: the target gone, the final turn, the goal check.
    void Update();
    // Stops where it is: arrived.
    void Para();
    // Lets the owner brake out; arrived once the path tool reports it.
    void Frena();
    int32_t GetEstado() const { return estado; }

    // An approach point with its floor polygon and heading.
    struct Meta {
        float punto[3] = {};
        PoligonoSuelo* poligono = nullptr;
        uint32_t angulo = 0;
    };
    // The point of the request's kind toward t (the general search and the fixed points); false
    // when there is none. Public for the movement manager's queries and the tests.
    bool CalculaMeta(Bicho* t, bool revision, Meta& m);

    // The entry point, floor polygon and heading of the target's compartment place "plaza" for the
    // owner in a physical state; false without a loaded compartment, a description or the place.
    bool GetPuntoEntradaHabitaculo(Bicho* t, int32_t plaza, int32_t estadoFisico, float punto[3],
                                   PoligonoSuelo** poligono, uint32_t* angulo) const;

    // The saved part: the active byte, and when set the fields; its path tool is saved by its
    // slot, which on load must be the owner's tool "propio". A failure leaves it inactive.
    int Serializa(int grabar, StreamGrabacion* s, PathTool* propio);
    // After a load the requested target is the loaded one; nothing when saving.
    void PostLoad(int grabar);

    Bicho* dueno = nullptr;
    RefSegura objetivo;
    Bicho* objetivoPedido = nullptr;
    uint8_t tienePuntoManejo = 0;
    uint8_t revisado = 0;
    uint8_t recalculo = 0;
    float fotoObjetivo[3] = {};
    uint32_t fotoAngulo = 0;
    int32_t tipoMovimiento = 0;
    int32_t sello = 0;
    uint32_t anguloCalculado = 0;
    PathTool* pathTool = nullptr;
    int32_t tipoAproximacion = 0;
    float velocidad = 0;
    int32_t tipoMovimientoPedido = 0;
    uint8_t corriendo = 0;
    uint8_t frenando = 0;
    int32_t flagsMovimiento = 0;
    int32_t opcionesRuta = 0;
    uint8_t opcionCamino = 0;
    uint8_t girarAlLlegar = 0;
    uint32_t anguloLlegada = 0;
    uint8_t girando = 0;
    PoligonoSuelo* poligonoObjetivo = nullptr;
    PoligonoSuelo* poligonoDueno = nullptr;
    RefSegura portador;
    uint8_t byteReservado = 0;
    uint8_t activo = 0;
    int32_t estado = FALLIDO;

private:
    // The carrier when set, else the target.
    Bicho* Fuente() const;
    uint32_t TipoDe(const Bicho* t) const;
    bool Flota(const Bicho* t) const;
    // The polygon admits the movement kind and nobody stands on the point.
    bool Libre(PoligonoSuelo* p, const float x[3]) const;
    bool BusquedaGeneral(Bicho* t, bool conTest, Meta& m) const;
    bool PuntoFijo(Bicho* t, bool conAngulo, Meta& m) const;
    // The nearest point of the target's outline, moved back by the owner's radius.
    bool PuntoContorno(Bicho* t, Meta& m) const;
    // The description point nearest to the owner, clipped to the floor from the target.
    bool PuntoDescripcion(Bicho* t, Meta& m) const;
    // The nearest free compartment place's point (the owner's reserved place first), reserved
    // for the owner; where its entry animation starts when it has one for the owner.
    bool EligePlaza(Bicho* t, Meta& m);
    // A description point of a compartment place turned into the world and pushed out of the
    // target's volume.
    bool PuntoPlaza(Bicho* t, const float local[3], Meta& m) const;
    // The entry animation of the target's place for a physical state when the owner has it, else -1.
    int32_t AnimacionEntrada(const Bicho* t, int32_t plaza, int32_t estadoFisico) const;
    // Where an entry animation starts: its general move and angle from the target's place and heading.
    bool PuntoEntradaAnimada(Bicho* t, int32_t animacion, Meta& m) const;
    // The passage point of a window's or door's record, facing the passage.
    bool PuntoPaso(Bicho* t, Meta& m) const;
    bool PuntoPuerta(Bicho* t, Meta& m) const;
    // A lift's access point at the stop its point-list motor is nearest to.
    bool PuntoAscensor(Bicho* t, Meta& m) const;
    // A window behaviour's answer for the approach kinds 8 to 12.
    bool PuntoVentana(Bicho* t, int32_t tipo, Meta& m) const;
    // A rolled ladder: the window it hangs from, its stored access point once deployed, else the
    // general search.
    bool PuntoEscala(Bicho* t, Meta& m) const;
    // A hook: the window it hangs in, the access below its wall edge when hung there, else the
    // general search.
    bool PuntoGancho(Bicho* t, Meta& m) const;
    void QuitaReservas();
    bool Llegado() const;
    int PideCamino(const Meta& m, bool extendida);
    void IniciaGiro();
    bool Revisa();
    void Foto(const Bicho* t);
};
