// The selection area of a facade: hit on the wall while the facade is in play, a ground point in
// front of it, and the picks on its top edge and at its base.
#pragma once

#include "Juego/Volumenes/Area.h"

class DescFachada;

class AreaFachada : public Area {
public:
    static constexpr int32_t kTipo = 4;
    static constexpr uint32_t kFlagFachada = 0x40000;
    // How far behind the top edge a pick lands on what stands there.
    static constexpr float kFondoValla = 22.15f;
    static constexpr float kFondoSalida = 4.71f;
    static constexpr float kFondoCanalon = 4.71f;

    // A "Fachada" volume over the description; 0, or 1 without a description or volume, or the
    // volume's refusal.
    int Load(DescFachada* d);
    DescFachada* GetDesc() const;

    bool IsPuntoDentro(const GEProyeccion& p, const Vec2& punto) override;
    // 12 in front of the base where the view ray crosses it; true when a floor polygon is there.
    bool GetPuntoSuelo(const GEProyeccion& p, const Vec2& punto, float suelo[3], PoligonoSuelo** poligono) override;
    // The string table's "FACH".
    const char* GetNombre() override;

    // Where the view ray meets the top edge, moved behind what stands there; the element's object
    // and kind (0 for none). True when a floor polygon lies under the point.
    bool PickRayo(const Vec2& punto, const GEProyeccion& p, float salida[3], const void** objeto, int32_t* tipo,
                  PoligonoSuelo** poligono);
    // The point in front of the base under the cursor, out of any open span; false also when the
    // base cannot be reached.
    bool PickBase(const Vec2& punto, const GEProyeccion& p, float salida[3], PoligonoSuelo** poligono);
};
