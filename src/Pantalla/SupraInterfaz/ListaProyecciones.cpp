// A list of flat-shaded 3D polygons and model positions projected through a view, sorted back to
// front and drawn over it: what the developer overlays show of 3D shapes.
#include "Pantalla/SupraInterfaz/ListaProyecciones.h"

#include "LibreriaGrafica/GEAreaDibujo.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Keeps polygon and model records in 3D and paints them farthest first. Callers run Init to store
// the view, add records, fill in their points and then call Draw. Draw places a distant eye from
// the two stored angles, has the helper passes write pixels, centres, distances, light and
// visibility into the records, and reads these back in its painting loop. The vector owns each
// record through a unique_ptr, so a pointer handed out stays valid through growth and sorting,
// until Clear.
constexpr size_t kBloqueRegistros = 5000;

float Longitud(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

} // namespace

// Clear must run before iniciada is set, because it resets that flag to 0 along with dropping the
// records.
int ListaProyecciones::Init(const GEProyeccion& p, const TransformacionPixel& t, uint32_t g, uint32_t i) {
    Clear();
    proyeccion = p;
    transformacion = t;
    giro = g;
    inclinacion = i;
    registros.reserve(kBloqueRegistros);
    iniciada = 1;
    return 0;
}

RegistroProyeccion* ListaProyecciones::Add(int32_t modo, uint8_t oculta, int32_t n, int32_t relleno, int32_t borde,
                                           uint8_t sombreado) {
    if (n < 0) return nullptr;
    // Capacity grows by a fixed block: with room for 5000, the add that finds 4999 records
    // reserves 10000. It also covers an add after Clear.
    if (registros.size() + 1 >= registros.capacity()) registros.reserve(registros.capacity() + kBloqueRegistros);
    auto r = std::make_unique<RegistroProyeccion>();
    r->puntos.resize(size_t(n));
    r->numPuntos = n;
    r->colorRelleno = relleno;
    r->colorBorde = borde;
    r->sombreado = sombreado;
    r->modoRelleno = modo;
    r->ocultaCaras = oculta;
    registros.push_back(std::move(r));
    return registros.back().get();
}

// A model is a record with zero points, so the passes that need points skip it and only its
// position counts.
RegistroProyeccion* ListaProyecciones::AddModelo(const Vec3& posicion) {
    RegistroProyeccion* r = Add(0, 0, 0, 0, 0, 0);
    if (r) {
        r->modelo = 1;
        r->posicionModelo = posicion;
    }
    return r;
}

void ListaProyecciones::Clear() {
    registros.clear();
    registros.shrink_to_fit();
    iniciada = 0;
}

void ListaProyecciones::ProyectaPuntos() {
    for (auto& r : registros) {
        if (r->numPuntos <= 0) continue;
        r->pixeles.resize(size_t(r->numPuntos));
        // The loop runs over puntos but pixeles is sized from numPuntos, so both counts must stay
        // equal, as Add leaves them.
        for (size_t k = 0; k < r->puntos.size(); k++) {
            Vec2 q;
            proyeccion.Proyecta(q, r->puntos[k]);
            r->pixeles[k] = Vec2{(q.x - transformacion.origenX) * transformacion.escala,
                                 (q.y - transformacion.origenY) * transformacion.escala};
        }
    }
}

// Needs ojo already set. The centre is the plain average of the points, and its distance to the
// eye is the key Ordena sorts by.
void ListaProyecciones::CalculaCentros() {
    for (auto& r : registros) {
        if (r->numPuntos > 0) {
            Vec3 c;
            for (const Vec3& p : r->puntos) c.x += p.x, c.y += p.y, c.z += p.z;
            const float n = float(r->numPuntos);
            r->centro = Vec3{c.x / n, c.y / n, c.z / n};
            r->distanciaCentro = Longitud(r->centro);
        } else if (r->modelo) {
            r->centro = r->posicionModelo;
        }
        r->distanciaOjo = Longitud(Vec3{ojo.x - r->centro.x, ojo.y - r->centro.y, ojo.z - r->centro.z});
    }
}

// Light is the dot product of the face normal, taken from the first three points, with the unit
// diagonal (1,1,1)/√3. It runs from about -1 to 1, and reversing the point order flips its sign. A
// normal of (0,0,1) gives about 0.577.
void ListaProyecciones::CalculaSombras() {
    for (auto& r : registros) {
        if (r->numPuntos <= 2) continue;
        const Vec3 &p0 = r->puntos[0], &p1 = r->puntos[1], &p2 = r->puntos[2];
        const Vec3 a{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z}, b{p2.x - p1.x, p2.y - p1.y, p2.z - p1.z};
        Vec3 n{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
        const float l = Longitud(n);
        // Collinear points give a zero normal; skipping the division avoids NaN and leaves the
        // light at 0.
        if (l > 0.0f) n = Vec3{n.x / l, n.y / l, n.z / l};
        r->luz = (n.x + n.y + n.z) * 0.57735026f;
    }
}

// Exchange sort with the greatest eye distance first, quadratic in the number of records. It
// reorders registros itself, so an index passed to GetRegistro may name another record after Draw.
void ListaProyecciones::Ordena() {
    for (size_t i = 0; i < registros.size(); i++)
        for (size_t j = i + 1; j < registros.size(); j++)
            if (registros[j]->distanciaOjo > registros[i]->distanciaOjo) std::swap(registros[i], registros[j]);
}

void ListaProyecciones::OcultaCaras() {
    for (auto& r : registros) {
        if (!r->ocultaCaras || r->pixeles.size() < 3) continue;
        const Vec2 &a = r->pixeles[0], &b = r->pixeles[1], &c = r->pixeles[2];
        // Twice the signed area of the first three pixels picks the winding to hide. Points (0,0),
        // (10,0), (10,10) give 100 and are hidden; the reverse order gives -100 and stays.
        if ((c.y - b.y) * (b.x - a.x) - (b.y - a.y) * (c.x - b.x) > 0.1f) r->visible = 0;
    }
}

void ListaProyecciones::Draw(GEAreaDibujo& area) {
    // Angles use the full 32-bit range as one turn, and giro is taken back a quarter turn:
    // 1073741824 gives 0 radians.
    const double g = (double(giro) - 1073741824.0) * 3.14159265358979323846 / 2147483648.0;
    const double t = double(inclinacion) * 3.14159265358979323846 / 2147483648.0;
    ojo = Vec3{float(std::cos(g) * std::cos(t) * 50000.0), float(std::sin(g) * std::cos(t) * 50000.0),
               float(std::sin(t) * 50000.0)};
    ProyectaPuntos();
    CalculaCentros();
    CalculaSombras();
    Ordena();
    OcultaCaras();
    std::vector<GEVerticeArea> v;
    for (auto& r : registros) {
        if (!r->visible) continue;
        if (r->modelo) {
            // A model shows as a cross at its position.
            Vec2 q;
            proyeccion.Proyecta(q, r->centro);
            const int32_t x = int32_t((q.x - transformacion.origenX) * transformacion.escala);
            const int32_t y = int32_t((q.y - transformacion.origenY) * transformacion.escala);
            const uint16_t blanco = area.GetColor(255, 255, 255);
            area.DrawLinea(x - 4, y, x + 4, y, blanco, DIBUJO_NORMAL);
            area.DrawLinea(x, y - 4, x, y + 4, blanco, DIBUJO_NORMAL);
            continue;
        }
        if (r->pixeles.empty()) continue;
        const int32_t c = r->colorRelleno & 0xffff;
        int32_t canal[3] = {((c >> 11) & 31) * 8, ((c >> 5) & 63) * 4, (c & 31) * 8};
        if (r->sombreado)
            for (int32_t& x : canal) {
                // A quarter of the channel follows the light and the rest follows the height of
                // the centre, from none at z = -200 to full at z = 200. For a channel of 248,
                // light 0 and z 0 give 31 + 93 = 124.
                const int32_t base = int32_t((r->luz + 1.0f) * float(x / 4) * 0.5f);
                const int32_t tope = x - x / 4;
                const int32_t alto = std::clamp(int32_t((r->centro.z + 200.0f) * float(tope) * 0.0025f), 0, tope);
                x = std::min(x, base + alto);
            }
        v.resize(r->pixeles.size());
        for (size_t k = 0; k < v.size(); k++) v[k] = GEVerticeArea{r->pixeles[k].x, r->pixeles[k].y};
        area.FillPoligono(int32_t(v.size()), v.data(), area.GetColor(canal[0], canal[1], canal[2]),
                          ModoDibujo(r->modoRelleno));
        const uint16_t borde = uint16_t(r->colorBorde & 0xffff);
        for (size_t k = 0; k < v.size(); k++) {
            const GEVerticeArea& a = v[k];
            // The modulo joins the last corner back to the first, closing the outline.
            const GEVerticeArea& b = v[(k + 1) % v.size()];
            area.DrawLinea(int32_t(a.x), int32_t(a.y), int32_t(b.x), int32_t(b.y), borde, DIBUJO_NORMAL);
        }
    }
}
