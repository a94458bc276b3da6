// Sectors of a given shape for tests that only need polygons and edges to point at: each polygon
// is a small regular outline of its own, apart from the others.
#pragma once

#include "Juego/Geometria/TablaSectores.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

struct FormaSectorPrueba {
    int32_t suelo;   // ground polygons
    int32_t encima;  // overlay polygons
    int32_t aristas; // edges of each polygon
};

// Builds one sector per shape and installs them in the table. 0 on success.
inline int InstalaSectoresPrueba(TablaSectores& tabla, std::initializer_list<FormaSectorPrueba> formas) {
    int32_t n = int32_t(formas.size());
    std::unique_ptr<Sector[]> sectores(new Sector[size_t(n)]);
    int32_t i = 0;
    for (const FormaSectorPrueba& f : formas) {
        Sector& s = sectores[size_t(i++)];
        int32_t np = f.suelo + f.encima, na = np * f.aristas;
        std::unique_ptr<Vertice2D[]> v(new Vertice2D[size_t(na)]);
        std::unique_ptr<AristaPoligono[]> e(new AristaPoligono[size_t(na)]);
        std::unique_ptr<PoligonoSuelo[]> p(new PoligonoSuelo[size_t(np)]);
        for (int32_t g = 0; g < np; g++) {
            PoligonoSuelo& q = p[size_t(g)];
            q.Init(&s, g, f.aristas);
            q.aristas = &e[size_t(g * f.aristas)];
            if (g >= f.suelo) q.flags |= PoligonoSuelo::kEncima;
            q.cx = float(g) * 100, q.minX = q.cx - 10, q.maxX = q.cx + 10, q.minY = -10, q.maxY = 10;
            for (int32_t k = 0; k < f.aristas; k++) {
                double ang = 6.283185307179586 * k / f.aristas;
                v[size_t(g * f.aristas + k)] = {q.cx + float(10 * std::cos(ang)), float(10 * std::sin(ang))};
            }
            for (int32_t k = 0; k < f.aristas; k++) {
                AristaPoligono& a = q.aristas[k];
                a.poligono = &q;
                a.v0 = &v[size_t(g * f.aristas + k)];
                a.v1 = &v[size_t(g * f.aristas + (k + 1) % f.aristas)];
                a.dx = a.v1->x - a.v0->x, a.dy = a.v1->y - a.v0->y;
            }
        }
        if (s.Construye(na, f.suelo, f.encima, 0, na, std::move(v), std::move(p), nullptr, std::move(e)) != 0) return 1;
    }
    return tabla.Instala(n, std::move(sectores));
}
