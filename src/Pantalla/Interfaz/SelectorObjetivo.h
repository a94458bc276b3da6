// The console target picker: while pad button 1 is held it offers the targets in front of the
// actor one by one (sorted by angle; left and right walk through them), or a free cursor that the
// stick moves over the main viewer; releasing button 1 gives the armed item's order on the choice.
#pragma once

#include "Ventanas/V_Ventana.h"

#include <cstdint>
#include <vector>

class Bicho;
class Dummy;
class PoligonoSuelo;
struct EventoInput;
struct GERectangulo;
struct Orden;

// Exactly one of bicho and dummy is set; pos is the target's position (the nearest test).
struct CandidatoObjetivo {
    Bicho* bicho = nullptr;
    Dummy* dummy = nullptr;
    int32_t angulo = 0; // the actor's facing minus the bearing to the target (binary angle)
    float pos[3] = {};
};

// Binary angle of atan2(dy, dx): 2^31 per half turn, truncated (a half turn wraps to -2^31).
int32_t AnguloBinarioHacia(float dx, float dy);
// The facing minus the bearing to (dx, dy), wrapping.
int32_t AnguloRelativoObjetivo(uint32_t orientacion, float dx, float dy);
// Whether a target at (dx, dy) from the actor is in front of it: within 90 degrees of its facing
// up to 70 units away, within 45 degrees farther.
bool IsEnAnguloObjetivo(uint32_t orientacion, float dx, float dy);

// What the picker asks of the world, the main viewer, the cursor panel and its console.
class EntornoSelectorObjetivo {
public:
    virtual ~EntornoSelectorObjetivo() = default;
    // The targets in front of the actor that the main viewer sees and the kind's tests accept,
    // entities first, then dummies, in gathering order (angles filled in).
    virtual void RecogeCandidatos(Bicho* actor, int32_t tipo, uint32_t mascara,
                                  std::vector<CandidatoObjetivo>& lista) = 0;
    // The candidate's screen point; false for a dummy not active.
    virtual bool ProyectaCandidato(const CandidatoObjetivo& c, PuntoVentana& p) = 0;
    // The screen point of the floor point the given distance in front of the actor.
    virtual PuntoVentana ProyectaDelante(Bicho* actor, float distancia) = 0;
    virtual void GetRectVisor(GERectangulo& r) = 0;
    virtual void GetPosActor(Bicho* actor, float pos[3]) = 0;
    // The first entity, else the first dummy, under a screen point that the kind may target.
    virtual bool BuscaBajoCursor(const PuntoVentana& p, Bicho* actor, int32_t tipo, uint32_t mascara,
                                 CandidatoObjetivo& r) = 0;
    // The floor point under a screen point that the kind's floor test accepts (none when the
    // viewer shows no scenario).
    virtual bool BuscaSueloBajoCursor(const PuntoVentana& p, Bicho* actor, int32_t tipo, float pos[3],
                                      PoligonoSuelo*& poligono) = 0;
    virtual void MuestraCursor(bool posible, const PuntoVentana& p) = 0;
    virtual void QuitaCursor() = 0;
    virtual void GetPalanca(int32_t& x, int32_t& y) = 0;
    virtual void DaOrden(const Orden& o) = 0;
    // Back to the character mode.
    virtual void Termina() = 0;
};

class SelectorObjetivo {
public:
    enum Estado : int32_t { ELIGIENDO = 0, SIN_ELECCION = 1, CURSOR_LIBRE = 2 };

    SelectorObjetivo() = default;

    void Vincula(EntornoSelectorObjetivo* consola);
    void Empieza(int32_t tipo, Bicho* actor);
    void Update();
    void OnEvento(const EventoInput& e);
    void Libera() { candidatos.clear(); }

    bool IsValido() const { return valido; }
    Estado GetEstado() const { return estado; }
    const std::vector<CandidatoObjetivo>& GetCandidatos() const { return candidatos; }
    const CandidatoObjetivo& GetEleccion() const { return eleccion; }
    PuntoVentana GetPosCursor() const { return posCursor; }

private:
    void Recoge();
    int32_t FindEleccion() const;
    void EligeCercano();
    void Muestra();
    void Mueve(int32_t paso);
    void MueveCursor(int32_t x, int32_t y);
    void DaOrdenCursor();
    void DaOrdenObjetivo(const CandidatoObjetivo& c);
    void Fin();

    bool valido = false;
    Bicho* actor = nullptr;
    Estado estado = ELIGIENDO;
    int32_t tipo = 0;
    std::vector<CandidatoObjetivo> candidatos;
    CandidatoObjetivo eleccion;
    EntornoSelectorObjetivo* consola = nullptr;
    PuntoVentana posCursor;
};
