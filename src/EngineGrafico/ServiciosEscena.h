// What the scenes need from the game above them (the world's tick, the graphic library manager,
// the start-up progress), set by the game at start-up.
#pragma once

#include "EngineGrafico/GEProyeccion.h"

#include <cstdint>

class EnlaceEscenarios;
class GEEscena;
class GELibreriaGrafica;

struct ServiciosEscena {
    // The world's tick counter; 0 outside a mission.
    virtual uint32_t GetTickMundo() const = 0;
    // A graphic library by file name, loaded on demand; null when it cannot be had.
    virtual GELibreriaGrafica* GetLibreria(const char* nombre) = 0;
    virtual void NotificaProgreso(int porcentaje) = 0;
    // The scene of a scenario of the world by its index; null when the world has none.
    virtual GEEscena* GetEscenaMundo(int) { return nullptr; }
    // A link hides its linked scene from views turned inside its arc; links without an arc never do.
    virtual bool IsEnlaceOculto(const EnlaceEscenarios*, uint32_t) { return false; }
    // Whether the link shows a point of the linked scene in a view (its projection and viewpoint
    // slot); nothing is shown until the world says so.
    virtual bool IsVisibleEnlace(const EnlaceEscenarios*, const Vec3&, const GEProyeccion&, int32_t) { return false; }
    // A rain splash on the floor of a scenario under a world point seen through a projection;
    // false when no floor is there (the world and its decorative effects are the game's).
    virtual bool SalpicaLluvia(int32_t, const GEProyeccion&, const Vec2&) { return false; }
    virtual ~ServiciosEscena() = default;
};

// Null until the game sets them: tick 0, no libraries, progress to the progress screen.
void SetServiciosEscena(ServiciosEscena* s);
ServiciosEscena* GetServiciosEscena();
uint32_t GetTickMundoEscena();
GELibreriaGrafica* GetLibreriaEscena(const char* nombre);
void NotificaProgresoEscena(int porcentaje);
