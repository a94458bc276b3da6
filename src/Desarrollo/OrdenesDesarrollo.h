// The developer orders ("-Ordenes F"): lines "TICK TOKEN TYPE VALUE PARAMS..." each turned into an
// order that reaches its character through the order dispatcher before the world tick TICK is
// played. The parameters follow the type's parameter kind: none (kind 0), "ESC x y z" with the
// floor polygon found there (kind 1), an entity token (kinds 2 and 13), the dummy of an entity
// (kind 3), entity tokens and whole numbers (kinds 14, 15, 19), and so on. The marks "#ESCONDIDO T",
// "#PUERTA T" and "#EXPLOSION T" name ticks of the run worth stopping at (a character hidden, a door
// swinging, a blast running).
#pragma once

#include "Desarrollo/LineasTemporizadas.h"
#include "Juego/Ordenes/Orden.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class AristaPoligono;
class Bicho;
class PoligonoSuelo;

// The polygon's edge with a neighbour beyond it that lies nearest the point; the first of equals.
AristaPoligono* AristaMasCercana(PoligonoSuelo* pol, const float c[3]);

class OrdenesDesarrollo {
public:
    // What the dispatcher is handed; null when no mission runs.
    using Entrega = std::function<void(Bicho* bicho, const Orden& orden)>;

    // The words after the tick: whether they read as an order, the reason when not. Names are
    // checked against the world later (Resuelve).
    static bool ValidaPalabras(const std::vector<std::string>& p, std::string& motivo);
    // The order of one line against the world now; false with the reason when a name or a point
    // has nothing there.
    static bool ConstruyeOrden(const std::vector<std::string>& p, Bicho*& bicho, Orden& orden, std::string& motivo);

    // Reads the file (or the text); false with "FILE:LINE: reason".
    bool Lee(const std::string& ruta, std::string& error);
    bool LeeTexto(const std::string& nombre, const std::string& texto, std::string& error);
    void Reinicia();
    // The mark names the file may hold, without '#'.
    static std::vector<std::string> NombresMarca();
    const std::vector<MarcaLinea>& GetMarcas() const { return lineas_.GetMarcas(); }
    bool IsConfigurado() const { return configurado_; }

    // Every line against the loaded world, before the first tick; false with "FILE:LINE: reason".
    bool Resuelve(std::string& error) const;
    // A loaded game has played the ticks before its own.
    void SaltaAntesDe(int32_t tick) { lineas_.SaltaAntesDe(tick); }
    // Hands over the orders due by that tick; the number given. A line whose names have gone
    // since (an entity removed) is named on the error output and dropped.
    int32_t Da(int32_t tick, const Entrega& entrega);

private:
    LineasTemporizadas lineas_;
    std::string nombre_;
    bool configurado_ = false;
};
