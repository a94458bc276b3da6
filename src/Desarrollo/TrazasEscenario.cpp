// Viewer overlays of the second group: the viewer's own information, the positions, the run-over
// warning zones, the lights, the vehicle friction lines and the explosion detectors.
#include "Desarrollo/DibujoTrazas.h"
#include "Desarrollo/ManejadoresTrazas.h"
#include "Desarrollo/TrazasBichos.h"
#include "EngineGrafico/GEVista.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/LuzDinamica.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/Geometria/ZonaLuz.h"
#include "Juego/Geometria/ZonaSector.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Motores/ZonaAvisoAtropello.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/LineaRoce.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/BancoPosiciones.h"
#include "Juego/ObjetosMundo/GestorDetectoresExplosion.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Volumenes/VolColision.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Pantalla/SupraInterfaz/ControlCamara.h"
#include "Pantalla/SupraInterfaz/ListasTrazas.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "utils/Poligono2D.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Converting a NaN or an out of range float to an integer is undefined, so those values become 0.
// Others are cut towards zero, as -3.7 to -3.
int32_t EnteroPixelEscenario(float v) { return std::isfinite(v) && std::fabs(v) < 1e7f ? int32_t(v) : 0; }

LineaTraza LineaEscenario(int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b, const char* texto) {
    LineaTraza l;
    l.x = x, l.y = y, l.r = r, l.g = g, l.b = b;
    l.texto = texto;
    return l;
}

// A world point to float pixels; false when it lands nowhere sensible.
bool PixelEscenario(const CamaraTraza& c, const Vec3& p, Vec2& q) {
    // The pixel is written even when the result is false, so callers must test the result first.
    // The 1e7 limit also keeps their later casts to int32_t in range.
    q = ProyectaPuntoPantalla(c, p);
    return std::isfinite(q.x) && std::isfinite(q.y) && std::fabs(q.x) < 1e7f && std::fabs(q.y) < 1e7f;
}

// Null when there is no world, no sector table, or the camera's scenario index is outside the
// table. The users below accept a null sector.
const Sector* SectorVisorEscenario(const CamaraTraza& c) {
    const TablaSectores* tabla = g_Mundo ? g_Mundo->GetTablaSectores() : nullptr;
    if (!tabla || c.escenario < 0 || c.escenario >= tabla->GetNumSectores()) return nullptr;
    return tabla->GetSector(c.escenario);
}

// Falls back to height 0 when there is no sector or no floor polygon under the point.
float AlturaSueloEscenario(const Sector* s, float x, float y) {
    const PoligonoSuelo* p = s ? s->FindPoligono(x, y) : nullptr;
    return p ? p->GetAlturaEn(x, y) : 0.0f;
}

} // namespace

// ---- V38: the viewer's information ----

std::vector<LineaTraza> LineasCamaraEscenarioTraza(const DatosCamaraEscenarioTraza& d, int32_t opciones) {
    // Only builds the lines, from the data that TrazaCamaraEscenario gathers, and draws nothing
    // itself.
    std::vector<LineaTraza> l;
    char t[512];
    // Option bit 0 cuts the page down to the name line, but it counts only when there is a name;
    // without one the remaining lines are always built.
    if (d.nombre) {
        std::snprintf(t, sizeof t, "\t090Nombre Escenario: \t990%s  \t090Nombre file:\t990 %s  \t090Num:\t990 %d",
                      d.nombre, d.fichero ? d.fichero : "", int(d.indice));
        l.push_back(LineaEscenario(10, 145, 255, 0, 0, t));
        if (opciones & 1) return l;
    }
    // The pair labelled (int) arrives already truncated but still as floats, hence the float
    // format for both.
    std::snprintf(t, sizeof t, "\t090Offset\t990(float)(%5.2f,%5.2f) (int)(%5.2f,%5.2f)", double(d.offset[0]),
                  double(d.offset[1]), double(d.offsetCamara[0]), double(d.offsetCamara[1]));
    l.push_back(LineaEscenario(10, 130, 255, 0, 0, t));
    // Angles count 2^32 units to a full turn, and the factor is 360 / 2^32, which gives degrees.
    // For example 1073741824 units, a quarter turn, print as 90.00.
    std::snprintf(t, sizeof t, "\t090Zoom\t990 (%5.2f)\t090 Giro\t990 (%5.2f)\t090 Inclinacion\t990(%5.2f)",
                  double(d.zoom), double(d.giro) * 8.381903e-8, double(d.inclinacion) * 8.381903e-8);
    l.push_back(LineaEscenario(10, 160, 255, 0, 0, t));
    // FLT_MAX in all three coordinates marks a centre not yet calculated. The exact comparison
    // works because the marker is stored, not computed.
    if (d.centroGiro[0] == FLT_MAX && d.centroGiro[1] == FLT_MAX && d.centroGiro[2] == FLT_MAX)
        std::snprintf(t, sizeof t, "\t090Centro Giro:\t990 No Calculado.");
    else
        std::snprintf(t, sizeof t, "\t090Centro Giro:\t990 (%5.2f, %5.2f, %5.2f)", double(d.centroGiro[0]),
                      double(d.centroGiro[1]), double(d.centroGiro[2]));
    l.push_back(LineaEscenario(10, 190, 255, 0, 0, t));
    if (d.noMirarSubjetiva) l.push_back(LineaEscenario(10, 205, 65, 120, 168, "No mirar en subjetiva"));
    return l;
}

// Fills the data, draws the text lines and then the marks over the view. The camera must be
// obtained first, since every later step reads it.
void TrazaCamaraEscenario(int32_t, GEAreaDibujo& area, Visor& visor, int32_t id) {
    CamaraTraza c;
    if (!GetCamaraTraza(visor, c)) return;
    // The index is checked against the world before use. With no valid scenario e stays null, and
    // only the general lines and the camera limits are drawn.
    const Escenario* e = g_Mundo && c.escenario >= 0 && c.escenario < g_Mundo->GetNumEscenarios()
                             ? g_Mundo->GetEscenario(c.escenario)
                             : nullptr;
    DatosCamaraEscenarioTraza d;
    if (e) d.nombre = e->nombre.c_str(), d.fichero = e->ficheroImagen.c_str(), d.indice = c.escenario;
    // The notice is for 3D scenarios whose flag bit 0 is clear.
    d.noMirarSubjetiva = e && e->tipo == Escenario::TIPO_3D && !(e->flags & 1);
    d.offset[0] = visor.vista->origen.x, d.offset[1] = visor.vista->origen.y;
    // Truncation goes towards zero, so 12.7 shows as 12.00 and -3.7 as -3.00.
    d.offsetCamara[0] = std::trunc(d.offset[0]), d.offsetCamara[1] = std::trunc(d.offset[1]);
    d.zoom = visor.GetZoom();
    d.giro = c.giro, d.inclinacion = c.inclinacion;
    // Copies the viewer's cached turning centre as raw bytes, so both arrays must keep the same
    // element type and length.
    std::memcpy(d.centroGiro, visor.centroCache, sizeof d.centroGiro);
    const int32_t opciones = OpcionesTrazasVisor[id];
    DibujaLineasTraza(area, LineasCamaraEscenarioTraza(d, opciones));
    // Matches the early return in LineasCamaraEscenarioTraza: with a scenario and bit 0 set, the
    // name line is all that appears, with no marks or limits.
    if (e && (opciones & 1)) return;
    const uint16_t verde = area.GetColor(0, 255, 0), azul = area.GetColor(0, 0, 255), rojo = area.GetColor(255, 0, 0),
                   magenta = area.GetColor(255, 0, 255);
    // Green marks the turning position stored in the scenario and red the centre cached in the
    // viewer, so any difference between them shows.
    if (e && e->TienePosGiro()) {
        DibujaMarcaTraza(area, c, Vec3{e->posGiro[0], e->posGiro[1], e->posGiro[2]}, verde, azul, true);
        DibujaMarcaTraza(area, c, Vec3{d.centroGiro[0], d.centroGiro[1], d.centroGiro[2]}, rojo, azul, true);
    }
    // The camera's own limits over the view.
    if (visor.control) visor.control->DibujaLimites(area);
    // The limits above need no scenario, but everything from here on reads it.
    if (!e) return;
    const Correspondencia& k = e->correspondencia;
    // The line's ends hold only x and y, so each takes its z from the floor polygon under it, or 0
    // where none is found.
    if (k.IsValida()) {
        const Sector* s = SectorVisorEscenario(c);
        DibujaSegmentoTraza(area, c, Vec3{k.p0[0], k.p0[1], AlturaSueloEscenario(s, k.p0[0], k.p0[1])},
                            Vec3{k.p1[0], k.p1[1], AlturaSueloEscenario(s, k.p1[0], k.p1[1])}, magenta);
    }
    if (visor.puntoVista >= 0 && visor.puntoVista <= 3)
        if (const Poligono2D* contorno = e->FindContorno(visor.puntoVista)) {
            // The contour goes out with the view transformation alone and without the projection,
            // so its vertices are taken as view coordinates already.
            std::vector<Vec2> v;
            for (int32_t i = 0; i < contorno->GetNumVertices(); i++)
                v.push_back(Vec2{contorno->GetVertices()[i].x, contorno->GetVertices()[i].y});
            DibujaContornoTraza(area, c.transformacion, v.data(), int32_t(v.size()), magenta);
        }
}

// ---- V41: the position bank ----

void DibujaPosicionesTraza(GEAreaDibujo& area, const CamaraTraza& c, const std::vector<const Transfer*>& posiciones,
                           const Sector* sector, int32_t opciones) {
    // Without a sector no position could match the filter below.
    if (!sector) return;
    const uint16_t color = area.GetColor(0, 250, 100);
    // Keeps the positions whose floor polygon belongs to this very sector, compared by pointer.
    // Null entries and positions without a polygon drop out here, so the loops below need no
    // further checks.
    std::vector<const Transfer*> propias;
    for (const Transfer* t : posiciones)
        if (t && t->GetPosicion().poligono && t->GetPosicion().poligono->GetSector() == sector) propias.push_back(t);
    for (const Transfer* t : propias) {
        const PosMundo& p = t->GetPosicion();
        Vec2 vista;
        c.proyeccion.Proyecta(vista, Vec3{p.x, p.y, p.z});
        DibujaPoligonoRegularTraza(area, c.transformacion, vista, 10, 20, color);
        DibujaRadioTextoTraza(area, c, Vec3{p.x, p.y, p.z}, t->GetAngulo(), 20, 0, color, nullptr);
    }
    // A dotted post above each one, its text at the top.
    auto poste = [&](const Transfer& t, float alto, const char* texto) {
        // Heights are in view units, turned into pixels by the scale and subtracted because y
        // grows downwards. Each dash covers one unit in four: a height of 40 gives ten dashes, and
        // at scale 2 each is 2 pixels long with the text 80 pixels up.
        const PosMundo& p = t.GetPosicion();
        Vec2 q;
        // Leaving here skips both post and text, and makes the cast of q.x below valid.
        if (!PixelEscenario(c, Vec3{p.x, p.y, p.z}, q)) return;
        const float k = c.transformacion.escala;
        const int32_t x = int32_t(q.x);
        for (float d = 0; d < alto; d += 4)
            area.DrawLinea(x, EnteroPixelEscenario(q.y - d * k), x, EnteroPixelEscenario(q.y - (d + 1) * k), color,
                           DIBUJO_NORMAL);
        area.PrintfSistema(x, EnteroPixelEscenario(q.y - alto * k), color, 0, "%s", texto);
    };
    // Bit 1 shows the target zone on a post of 50 and bit 0 the position's own name on one of 40,
    // so with both set the two texts sit at different heights. The first eight characters of the
    // zone name are left out; a name of eight or fewer leaves the post bare.
    if (opciones & 2)
        for (const Transfer* t : propias)
            if (const ZonaSector* z = t->GetZonaTarget())
                poste(*t, 50, std::strlen(z->nombre) > 8 ? z->nombre + 8 : "");
    if (opciones & 1)
        for (const Transfer* t : propias) {
            // The first three characters are skipped. A null name, or one of three characters or
            // fewer, still gets its post but no text.
            const char* n = t->GetNombre();
            poste(*t, 40, n && std::strlen(n) > 3 ? n + 3 : "");
        }
}

void TrazaPosiciones(int32_t, GEAreaDibujo& area, Visor& visor, int32_t id) {
    CamaraTraza c;
    if (!g_Mundo || !g_Mundo->gestoresMapa || !GetCamaraTraza(visor, c)) return;
    const BancoPosiciones* banco = g_Mundo->gestoresMapa->bancoPosiciones.get();
    if (!banco) return;
    std::vector<const Transfer*> posiciones;
    // Null entries may go into this list, as DibujaPosicionesTraza filters them out.
    for (int32_t i = 0; i < banco->GetNumTransfers(); i++) posiciones.push_back(banco->GetTransfer(i));
    DibujaPosicionesTraza(area, c, posiciones, SectorVisorEscenario(c), OpcionesTrazasVisor[id]);
}

// ---- V43: the run-over warning zones ----

void DibujaZonaAvisoTraza(GEAreaDibujo& area, const CamaraTraza& c, const Poligono2D& zona, float z) {
    const uint16_t color = area.GetColor(92, 192, 78);
    const int32_t n = zona.GetNumVertices();
    const Vertice2D* v = zona.GetVertices();
    // The modulo closes the outline: with four vertices the last edge joins 3 to 0. A zone with no
    // vertices never enters the loop, so there is no division by zero.
    for (int32_t i = 0; i < n; i++) {
        const Vertice2D& a = v[i];
        const Vertice2D& b = v[(i + 1) % n];
        // Each pass draws one bottom edge, one top edge and the upright at its first vertex, which
        // together form a prism 50 units high centred on z.
        DibujaSegmentoTraza(area, c, Vec3{a.x, a.y, z - 25}, Vec3{b.x, b.y, z - 25}, color);
        DibujaSegmentoTraza(area, c, Vec3{a.x, a.y, z + 25}, Vec3{b.x, b.y, z + 25}, color);
        DibujaSegmentoTraza(area, c, Vec3{a.x, a.y, z - 25}, Vec3{a.x, a.y, z + 25}, color);
    }
}

void TrazaZonasAvisoAtropello(int32_t, GEAreaDibujo& area, Visor& visor, int32_t) {
    CamaraTraza c;
    if (!g_Mundo || !GetCamaraTraza(visor, c)) return;
    // Goes through the world's characters and keeps those in the viewer's scenario whose motor has
    // the kZonasAviso flag set.
    for (IteradorLista<Bicho*> it(g_Mundo->bichos.miembros); !it.IsFin(); it.Next()) {
        Bicho* b = it.Get();
        // Characters held inside another are hidden.
        if (!b || b->escenario != c.escenario || b->contenedor || !b->motor || !(b->motor->flags & Motor::kZonasAviso))
            continue;
        ZonaAvisoAtropello* z = b->motor->zonasAviso;
        if (!z) continue;
        // The tests run with the character's current position and angle, and their results are
        // ignored. They come before the drawing because the placed polygons are read from the same
        // object just after.
        z->TestDelante(b->pos, b->angulo);
        z->TestDetras(b->pos, b->angulo);
        // The character's own z is the middle height of both prisms.
        DibujaZonaAvisoTraza(area, c, z->delanteColocada, b->pos[2]);
        DibujaZonaAvisoTraza(area, c, z->detrasColocada, b->pos[2]);
    }
}

// ---- V44: the pedestrians' body circles ----

void DibujaZonaChoquePeatonTraza(GEAreaDibujo& area, const CamaraTraza& c, const float pos[3], uint32_t angulo,
                                 float radio, float distancia) {
    const uint16_t color = area.GetColor(224, 192, 92);
    // The angle counts 2^32 units to a turn and becomes radians here; a double holds every 32-bit
    // value exactly. A quarter turn, 1073741824, gives pi/2, so a distance of 10 moves the centre
    // 10 units along y.
    const double a = double(angulo) * (6.283185307179586 / 4294967296.0);
    const Vec3 centro{pos[0] + float(distancia * std::cos(a)), pos[1] + float(distancia * std::sin(a)), pos[2]};
    Vec2 vista;
    c.proyeccion.Proyecta(vista, centro);
    // Only the centre is projected. The circle is drawn around it in view coordinates with the
    // radius as given, so it is not flattened by the camera's tilt.
    DibujaPoligonoRegularTraza(area, c.transformacion, vista, radio, 20, color);
    DibujaCruzTraza(area, c, centro, c.escenario, color);
}

void TrazaZonasChoquePeatones(int32_t, GEAreaDibujo& area, Visor& visor, int32_t) {
    CamaraTraza c;
    if (!g_Mundo || !GetCamaraTraza(visor, c)) return;
    for (IteradorLista<Bicho*> it(g_Mundo->bichos.miembros); !it.IsFin(); it.Next()) {
        Bicho* b = it.Get();
        // Characters held inside another are hidden; a disabled motor keeps no circle.
        if (!b || b->escenario != c.escenario || b->contenedor) continue;
        // The cast gives null both for a missing motor and for one of another kind, so one test
        // covers the two cases.
        const MotorPeaton* m = dynamic_cast<const MotorPeaton*>(b->motor);
        if (!m || m->desactivado != 0) continue;
        DibujaZonaChoquePeatonTraza(area, c, b->pos, b->angulo, m->radioCuerpo, m->desplazamientoCuerpo);
    }
}

// ---- V45: the lights ----

void TrazaZonasLuz(int32_t, GEAreaDibujo& area, Visor& visor, int32_t id) {
    CamaraTraza c;
    if (!g_Mundo || !GetCamaraTraza(visor, c)) return;
    // Bit 0 adds a drawing while bits 1 and 2 take one away. With 0 a light shows its first cone,
    // its name and the line to its target; with 7 it shows both cones and nothing else.
    const int32_t opciones = OpcionesTrazasVisor[id];
    const uint16_t blanco = area.GetColor(255, 255, 255), cian = area.GetColor(0, 255, 255);
    // The cones are built with the camera's projection, so their outline needs only the view
    // transformation.
    auto contorno = [&](const Poligono2D& p, uint16_t color) {
        std::vector<Vec2> v;
        for (int32_t i = 0; i < p.GetNumVertices(); i++) v.push_back(Vec2{p.GetVertices()[i].x, p.GetVertices()[i].y});
        DibujaContornoTraza(area, c.transformacion, v.data(), int32_t(v.size()), color);
    };
    for (LuzDinamica* luz : g_Mundo->luces) {
        if (!luz || luz->escenario != c.escenario) continue;
        Poligono2D p;
        ZonaLuz::DibujaCono(*luz, c.proyeccion, p);
        contorno(p, blanco);
        if (opciones & 1) {
            Poligono2D q;
            ZonaLuz::DibujaCono2(*luz, c.proyeccion, q);
            contorno(q, cian);
        }
        const Vec3 pos{luz->posicion[0], luz->posicion[1], luz->posicion[2]};
        // The name depends on a usable pixel, which makes the casts valid; the line to the target
        // is drawn without that test.
        Vec2 s;
        if (!(opciones & 2) && PixelEscenario(c, pos, s))
            area.PrintfSistema(int32_t(s.x), int32_t(s.y), cian, 0, "%s", luz->GetNombre());
        if (!(opciones & 4))
            DibujaSegmentoTraza(area, c, pos, Vec3{luz->objetivo[0], luz->objetivo[1], luz->objetivo[2]}, blanco);
    }
}

// ---- V53: the vehicle friction lines ----

void DibujaLineasRoceTraza(GEAreaDibujo& area, const CamaraTraza& c, const std::vector<LineaRoce>& lineas) {
    const uint16_t blanco = area.GetColor(255, 255, 255), verde = area.GetColor(25, 255, 25);
    // Runs from the last line to the first. The index is compared before it is decremented, so an
    // empty list ends at once and the unsigned value is not used after wrapping.
    for (size_t i = lineas.size(); i-- > 0;) {
        const LineaRoce& l = lineas[i];
        if (!l.iniciada) continue;
        const Vec3 a{l.p0[0], l.p0[1], l.p0[2]}, b{l.p1[0], l.p1[1], l.p1[2]};
        // The normal: the direction turned a quarter.
        const float nx = -l.direccion[1], ny = l.direccion[0];
        // White is the line itself, and the short green stroke at its start shows which side the
        // normal points to.
        DibujaSegmentoTraza(area, c, a, b, blanco);
        DibujaSegmentoTraza(area, c, a, Vec3{a.x + 0.3f * nx, a.y + 0.3f * ny, a.z}, verde);
        // k sets how far along the line the tip of the arrowhead lies. The base sits at the
        // middle, so 0.35 points it back towards p0 and 0.65 on towards p1. Any other turning
        // value leaves the line without an arrowhead.
        float k = 0;
        if (l.giroPermitido == LineaRoce::GIRO_HORARIO)
            k = 0.35f;
        else if (l.giroPermitido == LineaRoce::GIRO_ANTIHORARIO)
            k = 0.65f;
        else
            continue;
        // For a line from x 0 to x 10 with delta 10, the base is at 5 and the tip at 3.5 or 6.5.
        // The two strokes start 0.2 normals to either side of the middle and meet at the tip.
        const Vec3 m{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
        const Vec3 h{a.x + k * l.delta[0], a.y + k * l.delta[1], a.z + k * l.delta[2]};
        DibujaSegmentoTraza(area, c, Vec3{m.x + 0.2f * nx, m.y + 0.2f * ny, m.z}, h, verde);
        DibujaSegmentoTraza(area, c, Vec3{m.x - 0.2f * nx, m.y - 0.2f * ny, m.z}, h, verde);
    }
}

void TrazaLineasRoce(int32_t, GEAreaDibujo& area, Visor& visor, int32_t) {
    CamaraTraza c;
    // The scenario index is checked here because GetEscenario is called with it right after.
    if (!g_Mundo || !GetCamaraTraza(visor, c) || c.escenario < 0 || c.escenario >= g_Mundo->GetNumEscenarios()) return;
    if (const Escenario* e = g_Mundo->GetEscenario(c.escenario)) DibujaLineasRoceTraza(area, c, e->lineasRoce);
}

// ---- V52: the collision lines ----

void DibujaLineasColisionTraza(GEAreaDibujo& area, const CamaraTraza& c, ListaEnlazada<LineaColision*>& lineas) {
    const uint16_t blanco = area.GetColor(255, 255, 255);
    for (IteradorLista<LineaColision*> it(lineas); !it.IsFin(); it.Next()) {
        const LineaColision* l = it.Get();
        // Lines switched off stay in the list and are passed over.
        if (!l || !l->activa) continue;
        DibujaSegmentoTraza(area, c, Vec3{l->extremos[0][0], l->extremos[0][1], l->extremos[0][2]},
                            Vec3{l->extremos[1][0], l->extremos[1][1], l->extremos[1][2]}, blanco);
    }
}

void TrazaLineasColision(int32_t, GEAreaDibujo& area, Visor& visor, int32_t) {
    CamaraTraza c;
    if (g_Mundo && GetCamaraTraza(visor, c)) DibujaLineasColisionTraza(area, c, g_Mundo->lineasColision);
}

// ---- V56: the explosion detectors ----

void TrazaDetectoresExplosion(int32_t, GEAreaDibujo& area, Visor& visor, int32_t) {
    CamaraTraza c;
    if (!g_Mundo || !GetCamaraTraza(visor, c)) return;
    const uint16_t gris = area.GetColor(192, 192, 192), rojo = area.GetColor(255, 0, 0);
    for (IteradorLista<GestorDetectoresExplosion*> it(g_Mundo->detectoresExplosion); !it.IsFin(); it.Next()) {
        const GestorDetectoresExplosion* d = it.Get();
        // Only detectors of the scenario in view are drawn.
        if (!d || d->escenario != c.escenario) continue;
        const Vec3 p{d->pos[0], d->pos[1], d->pos[2]};
        Vec2 q;
        // A position with no usable pixel loses only its token text; the volume is still passed on
        // to be drawn.
        if (PixelEscenario(c, p, q)) area.PrintfSistema(int32_t(q.x), int32_t(q.y), gris, 0, "%s", d->token);
        DibujaVolumenTraza(area, c, d->volumen, d->pos, 0, rojo, 0);
    }
}
