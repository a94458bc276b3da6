// What the in-game screen gives the scenes while a mission is loaded: its GRL library manager
// (the night water palettes, "PALETASNOCHEAGUA.GRL"), the load progress, the world's tick count,
// the scenarios' scenes and the rain's splashes.
#pragma once

#include "EngineGrafico/ServiciosEscena.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class AnimadorEscenario;
class GestorLibreriasGRL;
class StreamGrabacion;

class ServiciosEscenaJuego : public ServiciosEscena {
public:
    // tick answers the world ticks run since the mission began; none reads 0.
    explicit ServiciosEscenaJuego(GestorLibreriasGRL& librerias, std::function<uint32_t()> tick = {})
        : librerias_(librerias), tick_(std::move(tick)) {}
    ~ServiciosEscenaJuego() override;
    ServiciosEscenaJuego(const ServiciosEscenaJuego&) = delete;
    ServiciosEscenaJuego& operator=(const ServiciosEscenaJuego&) = delete;

    // Makes these the scenes' services, and takes them back when they still are.
    void Instala() { SetServiciosEscena(this); }
    void Retira() {
        if (GetServiciosEscena() == this) SetServiciosEscena(nullptr);
    }

    uint32_t GetTickMundo() const override { return tick_ ? tick_() : 0; }
    GELibreriaGrafica* GetLibreria(const char* nombre) override;
    void NotificaProgreso(int porcentaje) override;
    // The scene of the world's scenario i (its tile substitutions redraw its views).
    GEEscena* GetEscenaMundo(int i) override;
    // Looks the floor up under the point in the scenario's sector; on a floor a splash ("GOTA.AN2")
    // plays there. The splashes are the screen's, not the world's: a drawn run and an undrawn one
    // keep the same world.
    bool SalpicaLluvia(int32_t sector, const GEProyeccion& vista, const Vec2& p) override;
    // The world's link objects answer: a view turned inside a link's arc hides it, and its
    // restriction tells which points of the linked scene show.
    bool IsEnlaceOculto(const EnlaceEscenarios* enlace, uint32_t giro) override;
    bool IsVisibleEnlace(const EnlaceEscenarios* enlace, const Vec3& p, const GEProyeccion& proyeccion,
                         int32_t vista) override;

    // Steps the splashes once a world tick; those played out go.
    void AvanzaSalpicaduras();
    // Drops every splash (before the world and its scenes go).
    void VaciaSalpicaduras();
    int32_t GetNumSalpicaduras() const { return int32_t(salpicaduras_.size()); }
    // What the rain and snow show, saved: the world's scenario count, per scenario its scene's view
    // count and each view's weather, then the splash count and each splash's block. A load checks
    // the counts against the restored world and its views; a failed one leaves no splash.
    int SerializaClima(int grabar, StreamGrabacion* s);

    static constexpr int32_t kMaxSalpicaduras = 64;

private:
    GestorLibreriasGRL& librerias_;
    std::function<uint32_t()> tick_;
    std::vector<AnimadorEscenario*> salpicaduras_;
};
