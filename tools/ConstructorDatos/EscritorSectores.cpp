// Sector files from source texts.
#include "ConstructorDatos/EscritorSectores.h"

#include "ConstructorDatos/Ordenes.h"
#include "Juego/Geometria/CargadorSectores.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "utils/LectorBytes.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Splits S at SEP and drops empty pieces, so "A,,B" gives A and B. An empty string gives an empty
// list, which makes a FLAGS or ZONAS option without its argument count as an empty set, not as an
// error.
std::vector<std::string> Separa(const std::string& s, char sep) {
    std::vector<std::string> r;
    std::string t;
    std::istringstream in(s);
    while (std::getline(in, t, sep))
        if (!t.empty()) r.push_back(t);
    return r;
}

// Accepts S only when strtof consumes all of it: "12x", an empty string, an out-of-range value,
// "inf" and "nan" are refused. V is overwritten even on failure, so callers must test the result
// before using it. errno is cleared first because strtof sets it on error but does not reset it on
// success.
bool Numero(const std::string& s, float& v) {
    char* fin = nullptr;
    errno = 0;
    v = std::strtof(s.c_str(), &fin);
    return !s.empty() && fin && *fin == 0 && errno == 0 && std::isfinite(v);
}

// Base 0 lets the source give decimal, hexadecimal (0x10 is 16) or octal (010 is 8) numbers. Only
// the 64-bit range is checked here; callers narrow it to their field. LeeFuenteSector also uses a
// false result to find where a polygon's vertex list ends.
bool Entero(const std::string& s, int64_t& v) {
    char* fin = nullptr;
    errno = 0;
    v = std::strtoll(s.c_str(), &fin, 0);
    return !s.empty() && fin && *fin == 0 && errno == 0;
}

// Each comma-separated item is looked up as a flag name first and read as a 32-bit number only
// when the name is unknown, so both forms can be mixed. The bits are ORed into FLAGS, which keeps
// those set earlier on the line, such as ALTURA's kPlano.
bool FlagsPoligono(const std::string& s, uint32_t& flags) {
    for (const std::string& f : Separa(s, ',')) {
        int64_t n = 0;
        int32_t noEncontrado = 0;
        uint32_t v = GetFlagPoligonoPorNombre(f.c_str(), &noEncontrado);
        if (!noEncontrado)
            flags |= v;
        else if (Entero(f, n) && n >= 0 && n <= int64_t(UINT32_MAX))
            flags |= uint32_t(n);
        else
            return false;
    }
    return true;
}

// Twice the signed area by the shoelace sum: positive for a counter-clockwise outline, negative
// for a clockwise one. The square (0,0) (2,0) (2,2) (0,2) sums 0 + 4 + 4 + 0 = 8, twice its area
// of 4. The indices in V must already be valid.
float Area2(const FuenteSector& f, const std::vector<int32_t>& v) {
    float a = 0;
    for (size_t i = 0; i < v.size(); i++) {
        const Vertice2D& p = f.vertices[size_t(v[i])];
        // The modulo joins the last vertex to the first, closing the outline.
        const Vertice2D& q = f.vertices[size_t(v[(i + 1) % v.size()])];
        a += p.x * q.y - q.x * p.y;
    }
    return a;
}

// Height of the polygon's plane at V. With kPlano the height is C everywhere and A and B are
// ignored; otherwise it is a*x + b*y + c. The warehouse's ramp, PLANO 0.3 0 -75, gives 0 at x 250
// and 30 at x 350.
float Altura(const PoligonoFuente& p, const Vertice2D& v) {
    return (p.flags & PoligonoSuelo::kPlano) ? p.c : p.a * v.x + p.b * v.y + p.c;
}

// ARGV holds just the two operands, without the command's name. Returns 2 for wrong usage and 1
// when reading, compiling or writing fails. The output is written only after the whole source has
// compiled, so a source error leaves an existing sector file as it was.
int OrdenSec(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kstv2datos sec SOURCE FILE.SEC\n");
        return 2;
    }
    std::ifstream in(argv[0], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "kstv2datos: cannot read %s\n", argv[0]);
        return 1;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::vector<uint8_t> datos;
    std::string error;
    if (!CompilaSector(ss.str(), datos, error)) {
        std::fprintf(stderr, "kstv2datos: %s: %s\n", argv[0], error.c_str());
        return 1;
    }
    if (!EscribeFicheroDatos(argv[1], datos.data(), datos.size())) {
        std::fprintf(stderr, "kstv2datos: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

// Compiles every demo source and then builds the bridge mission's sector. The first failure ends
// the step with 1, leaving the files already written in place.
int EscribeSectoresDemo(const std::string& dirDemo) {
    for (const auto& [nombre, texto] : FuentesSectoresDemo()) {
        std::vector<uint8_t> datos;
        std::string error;
        // The names use backslashes, as the game's data paths do; they become slashes only for the
        // path on disk, while messages keep the original spelling.
        std::string ruta = nombre;
        std::replace(ruta.begin(), ruta.end(), '\\', '/');
        if (!CompilaSector(texto, datos, error)) {
            std::fprintf(stderr, "kstv2datos: %s: %s\n", nombre.c_str(), error.c_str());
            return 1;
        }
        if (!EscribeFicheroDatos(dirDemo + "/" + ruta, datos.data(), datos.size())) return 1;
    }
    // The bridge's sector has no source text of its own: it is the harbour's, edited in memory, so
    // it goes straight to EscribeSector and not through CompilaSector.
    FuenteSector puente;
    std::vector<uint8_t> datos;
    std::string error;
    if (!FuenteSectorPuenteDemo(puente, error) || !EscribeSector(puente, datos, error)) {
        std::fprintf(stderr, "kstv2datos: %s: %s\n", kSectorPuenteDemo, error.c_str());
        return 1;
    }
    std::string ruta = kSectorPuenteDemo;
    std::replace(ruta.begin(), ruta.end(), '\\', '/');
    return EscribeFicheroDatos(dirDemo + "/" + ruta, datos.data(), datos.size()) ? 0 : 1;
}

// The harbour's loading bay: polygon 28, and the two vertices of its west side in the walk's
// start's polygon.
constexpr const char* kSectorPuerto = "DATA\\MISIONES\\PUERTO\\PUERTO00.SEC";
// The harbour's source has polygons 0 to 37. This count guards the fixed indices below, so adding
// or removing a polygon in the source means revising these constants too.
constexpr size_t kPoligonosPuerto = 38;
constexpr size_t kPoligonoMuelleCarga = 28;
constexpr size_t kPoligonoSalidaPuerto = 8;
// Vertices (700, 105) and (700, 180), where the loading bay opens onto the walk's start. Only
// polygons 8 and 28 use them.
constexpr int32_t kVerticesMuelleCarga[] = {53, 54};

// These two constants exist for their initialisers: registering the command and the demo step is a
// side effect of static initialisation, so nothing here calls OrdenSec or EscribeSectoresDemo
// directly.
const bool g_orden = RegistraOrdenDatos(
    {"sec", "SOURCE FILE.SEC: writes a sector file from its source text (see EscritorSectores.h)", OrdenSec});
const bool g_paso = RegistraPasoDemo({"sectors", 55, EscribeSectoresDemo});

} // namespace

namespace {

// The harbour's source without its loading bay: false with a message when it has none.
bool FuentePuertoSinMuelleCarga(FuenteSector& f, std::string& error) {
    for (const auto& [nombre, texto] : FuentesSectoresDemo()) {
        if (nombre != kSectorPuerto) continue;
        if (!LeeFuenteSector(texto, f, error)) return false;
        if (f.poligonos.size() != kPoligonosPuerto)
            return error = "the harbour's sector has no loading bay as its polygon 28", false;
        // Erasing polygon 28 moves the later ones down by one, so 29 becomes 28. Polygon 8 lies
        // before it and keeps its index, which is why it can still be addressed by its constant
        // afterwards.
        f.poligonos.erase(f.poligonos.begin() + long(kPoligonoMuelleCarga));
        std::vector<int32_t>& salida = f.poligonos[kPoligonoSalidaPuerto].vertices;
        // Polygon 8 goes from 32 33 34 53 54 35 36 to 32 33 34 35 36: its east side is one
        // straight edge again from (700, 100) to (700, 300). The two vertices stay in the vertex
        // list, so no other index changes.
        for (int32_t v : kVerticesMuelleCarga) std::erase(salida, v);
        return true;
    }
    return error = "no harbour sector", false;
}

} // namespace

// Reads the harbour's source and joins a 1000 by 1000 field to the yard's east edge. F is left
// unserialised so that a caller can edit it further before passing it to EscribeSector.
bool FuentePuertoConCampo(FuenteSector& f, std::string& error) {
    bool leido = false;
    for (const auto& [nombre, texto] : FuentesSectoresDemo())
        if (nombre == kSectorPuerto) leido = LeeFuenteSector(texto, f, error);
    // Two failures end here: a source that did not parse, which has already set ERROR, and a
    // source that was not found, which has not. An ERROR that is empty on entry is what tells them
    // apart.
    if (!leido) return error.empty() ? (error = "no harbour sector", false) : false;
    // The yard east of its lamp is polygon 17; its east edge runs from vertex 58 (1050, 500) to 59
    // (1050, 800).
    constexpr size_t kPatioEste = 17;
    constexpr int32_t kEsquinaSur = 58, kEsquinaNorte = 59;
    // The field is attached by fixed vertex numbers, so their coordinates are checked before use.
    // A vertex inserted earlier in the source would shift the numbers and join the field to some
    // other place. The size tests come first to keep the indexing in range.
    if (f.poligonos.size() <= kPatioEste || f.vertices.size() <= size_t(kEsquinaNorte) ||
        f.vertices[kEsquinaSur].x != 1050 || f.vertices[kEsquinaSur].y != 500 || f.vertices[kEsquinaNorte].x != 1050 ||
        f.vertices[kEsquinaNorte].y != 800)
        return error = "the harbour's yard is not where the balloon's field expects it", false;
    const int32_t v0 = int32_t(f.vertices.size());
    for (const Vertice2D v : {Vertice2D{1050, 150}, Vertice2D{2050, 150}, Vertice2D{2050, 1150}, Vertice2D{1050, 1150}})
        f.vertices.push_back(v);
    PoligonoFuente campo;
    // Counter-clockwise from (1050, 150). The west side passes through vertices 59 and 58 instead
    // of running straight from y 1150 to y 150: edge 59-58 is then the exact reverse of the yard's
    // edge 58-59, which is what EscribeSector needs to link the two polygons.
    campo.vertices = {v0, v0 + 1, v0 + 2, v0 + 3, kEsquinaNorte, kEsquinaSur};
    campo.flags = PoligonoSuelo::kTransitable | PoligonoSuelo::kPlano;
    campo.terreno = 1;
    campo.zonas = {"PATIO"};
    // Appended last, so the source's polygons keep their indices.
    f.poligonos.push_back(std::move(campo));
    return true;
}

bool SectorPuertoConCampoDemo(std::vector<uint8_t>& datos, std::string& error) {
    FuenteSector f;
    return FuentePuertoConCampo(f, error) && EscribeSector(f, datos, error);
}

// Builds the harbour's sector with one more flag on polygon 9 and everything else unchanged. The
// polygon is identified by its outline and by two opposite corners before the flag is set.
bool SectorPuertoSombraDemo(std::vector<uint8_t>& datos, std::string& error) {
    FuenteSector f;
    bool leido = false;
    for (const auto& [nombre, texto] : FuentesSectoresDemo())
        if (nombre == kSectorPuerto) leido = LeeFuenteSector(texto, f, error);
    if (!leido) return error.empty() ? (error = "no harbour sector", false) : false;
    // The strip round the warehouse's footprint is polygon 9, from (700, 0) to (800, 100).
    constexpr size_t kFranja = 9;
    // The order of the tests matters: the polygon must exist before its outline is compared, and
    // only a matching outline shows that vertices 33 and 38 exist, since LeeFuenteSector has
    // checked every vertex that a polygon names.
    if (f.poligonos.size() <= kFranja || f.poligonos[kFranja].vertices != std::vector<int32_t>{33, 37, 38, 34} ||
        f.vertices[33].x != 700 || f.vertices[38].x != 800 || f.vertices[38].y != 100)
        return error = "the harbour's strip is not where the shade expects it", false;
    f.poligonos[kFranja].flags |= 0x8000u;
    return EscribeSector(f, datos, error);
}

bool SectorPuertoSinMuelleCargaDemo(std::vector<uint8_t>& datos, std::string& error) {
    FuenteSector f;
    return FuentePuertoSinMuelleCarga(f, error) && EscribeSector(f, datos, error);
}

// Parses one statement per line, with words separated by white space and keywords in capitals. F
// is reset first, so nothing from an earlier read survives; after a failure it holds what was read
// up to that point. Geometry, name lengths and zone names are left for EscribeSector to check.
bool LeeFuenteSector(const std::string& texto, FuenteSector& f, std::string& error) {
    f = FuenteSector();
    std::istringstream in(texto);
    std::string linea;
    int numLinea = 0;
    // Source line of each polygon, parallel to f.poligonos, so that the vertex check after the
    // loop can still report where the polygon was written.
    std::vector<int> lineasPoligonos;
    // Returns false in every case, so callers can set the message and leave in one statement.
    auto falla = [&](const std::string& m) {
        error = "line " + std::to_string(numLinea) + ": " + m;
        return false;
    };
    while (std::getline(in, linea)) {
        numLinea++;
        // A comment can start anywhere in a line, even inside a word, so no name can contain '#'.
        // A line left without words is skipped but still counted.
        size_t almohadilla = linea.find('#');
        if (almohadilla != std::string::npos) linea.resize(almohadilla);
        std::istringstream ls(linea);
        std::vector<std::string> t;
        for (std::string w; ls >> w;) t.push_back(w);
        if (t.empty()) continue;
        const std::string& orden = t[0];
        if (orden == "VERSION") {
            if (t.size() == 2 && t[1] == "0") {
                f.version = 0;
            } else if (t.size() == 3 && t[1] == "1" && (t[2] == "HASH" || t[2] == "HAS2")) {
                f.version = 1;
                f.has2 = t[2] == "HAS2";
            } else {
                return falla("VERSION is 0, 1 HASH or 1 HAS2");
            }
        } else if (orden == "NOMBRE" && t.size() == 2) {
            // NOMBRE, ZONA and V check their word count as part of the condition, so a line such
            // as "V 10" falls through to the end of the chain and is reported as an unknown
            // statement.
            f.nombre = t[1];
        } else if (orden == "ZONA" && t.size() == 2) {
            // The order of the ZONA lines fixes each zone's bit number in the file: in the harbour
            // MUELLE is 0 and AGUA is 1. Reordering them changes every polygon's mask.
            f.zonas.push_back(t[1]);
        } else if (orden == "V" && t.size() == 3) {
            Vertice2D v;
            if (!Numero(t[1], v.x) || !Numero(t[2], v.y)) return falla("bad vertex");
            f.vertices.push_back(v);
        } else if (orden == "POLIGONO") {
            PoligonoFuente p;
            size_t i = 1;
            for (int64_t n = 0; i < t.size() && Entero(t[i], n); i++) {
                // Vertices may be given further down; they are checked at the end.
                if (n < 0 || n > int64_t(INT32_MAX)) return falla("unknown vertex " + t[i]);
                p.vertices.push_back(int32_t(n));
            }
            while (i < t.size()) {
                const std::string& op = t[i++];
                auto arg = [&](size_t k) { return i + k < t.size() ? t[i + k] : std::string(); };
                int64_t n = 0;
                if (op == "ALTURA") {
                    if (!Numero(arg(0), p.c)) return falla("bad ALTURA");
                    // A level polygon is marked with kPlano and has its slope cleared, so the
                    // stored plane and the flag agree.
                    p.a = p.b = 0;
                    p.flags |= PoligonoSuelo::kPlano;
                    i += 1;
                } else if (op == "PLANO") {
                    // The three coefficients of z = a*x + b*y + c. Unlike ALTURA this sets no
                    // kPlano, because Altura would then ignore the slope.
                    if (!Numero(arg(0), p.a) || !Numero(arg(1), p.b) || !Numero(arg(2), p.c)) return falla("bad PLANO");
                    i += 3;
                } else if (op == "SUELO" || op == "TERRENO") {
                    if (!Entero(arg(0), n) || n < 0 || n > 255) return falla("bad " + op);
                    (op == "SUELO" ? p.suelo : p.terreno) = uint8_t(n);
                    i += 1;
                } else if (op == "FLAGS") {
                    if (!FlagsPoligono(arg(0), p.flags)) return falla("bad FLAGS");
                    i += 1;
                } else if (op == "ZONAS") {
                    // Only the names are kept here. EscribeSector turns them into bits, so a ZONA
                    // line may come after the polygons that use it, and a misspelt zone is
                    // reported there without a line number.
                    p.zonas = Separa(arg(0), ',');
                    i += 1;
                } else if (op == "ENCIMA") {
                    p.encima = true;
                } else if (op == "ARISTA") {
                    int64_t a = 0, b = 0;
                    if (!Entero(arg(0), a) || !Entero(arg(1), b) || !Entero(arg(2), n) || n < 0 ||
                        n > int64_t(UINT32_MAX))
                        return falla("bad ARISTA");
                    // The key is the vertex pair in ascending order, so the flags apply whichever
                    // way the outline runs, and repeated ARISTA options add up. They belong to
                    // this polygon alone: the wall between the harbour's step and platform gives
                    // "ARISTA 6 7 1" in both polygons.
                    p.flagsAristas[{int32_t(std::min(a, b)), int32_t(std::max(a, b))}] |= uint32_t(n);
                    i += 3;
                } else {
                    return falla("unknown polygon option " + op);
                }
            }
            f.poligonos.push_back(std::move(p));
            lineasPoligonos.push_back(numLinea);
        } else {
            return falla("unknown statement " + orden);
        }
    }
    // Checked only now because a polygon may name vertices defined further down. Negative numbers
    // were refused while parsing, so the upper bound is the one left to test.
    for (size_t i = 0; i < f.poligonos.size(); i++)
        for (int32_t v : f.poligonos[i].vertices)
            if (v >= int32_t(f.vertices.size())) {
                // Points the message back at the polygon's own line; by now the counter stands at
                // the end of the text.
                numLinea = lineasPoligonos[i];
                return falla("polygon " + std::to_string(i) + ": unknown vertex " + std::to_string(v));
            }
    return true;
}

// Writes header, vertices, edge records and polygon records in that order, plus the grid block for
// version 1. It works on a copy because it reorders polygons and outlines. Vertex indices must be
// in range: LeeFuenteSector ensures this for texts, and code that builds a source by hand must do
// it itself.
bool EscribeSector(const FuenteSector& fuente, std::vector<uint8_t>& datos, std::string& error) {
    FuenteSector f = fuente;
    // Names go into fixed fields of 32 bytes, so 31 characters leave one byte spare.
    if (f.nombre.size() > 31) return error = "sector name longer than 31 characters", false;
    // A polygon's zones are stored as a mask of four 32-bit words, one bit per zone.
    if (f.zonas.size() > 128) return error = "more than 128 zones", false;
    for (const std::string& z : f.zonas)
        if (z.size() > 31) return error = "zone name longer than 31 characters: " + z, false;
    // Ground polygons first, then overlay polygons; each outline counter-clockwise.
    std::stable_partition(f.poligonos.begin(), f.poligonos.end(), [](const PoligonoFuente& p) { return !p.encima; });
    // Indices from here on are positions in the new order, in the file and in messages alike. In
    // the harbour the bridge, polygon 7 of the source, moves to the end and polygon 8 becomes 7.
    int32_t np = int32_t(f.poligonos.size()), np2 = 0;
    for (size_t i = 0; i < f.poligonos.size(); i++) {
        PoligonoFuente& p = f.poligonos[i];
        if (p.vertices.size() < 3 || p.vertices.size() > 20)
            return error = "polygon " + std::to_string(i) + " needs 3 to 20 vertices", false;
        // A zero area has no direction to correct, so it is refused. Reversing a clockwise outline
        // is safe for the edge flags, whose keys do not depend on direction, and it is necessary
        // for the neighbour search, which expects two touching polygons to run along their common
        // edge in opposite directions.
        float a = Area2(f, p.vertices);
        if (a == 0) return error = "polygon " + std::to_string(i) + " has no area", false;
        if (a < 0) std::reverse(p.vertices.begin(), p.vertices.end());
        if (p.encima) {
            np2++;
            p.flags |= PoligonoSuelo::kEncima;
        }
    }
    if (np - np2 <= 0) return error = "no ground polygon", false;
    // Directed edge -> polygons that have it.
    std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> aristas;
    // Overlay polygons are entered too, so one directed edge can belong to several polygons: along
    // the quay, edge 4-3 belongs both to the water and to the bridge above it.
    for (int32_t g = 0; g < np; g++) {
        const std::vector<int32_t>& v = f.poligonos[size_t(g)].vertices;
        for (size_t k = 0; k < v.size(); k++) aristas[{v[k], v[(k + 1) % v.size()]}].push_back(g);
    }
    // Finds the polygon across edge A-B of G by looking up B-A. One of the same layer wins,
    // otherwise the first of the other layer is taken, and -1 means no neighbour. The quay's edge
    // 3-4 meets the water and the bridge and gets the water; the bridge's edge 4-3 finds only the
    // quay and links to it. Edges must match vertex for vertex: one that covers only part of
    // another is not found.
    auto vecino = [&](int32_t g, int32_t a, int32_t b) {
        auto it = aristas.find({b, a});
        if (it == aristas.end()) return -1;
        int32_t otro = -1;
        for (int32_t h : it->second) {
            if (h == g) continue;
            if (f.poligonos[size_t(h)].encima == f.poligonos[size_t(g)].encima) return h;
            if (otro < 0) otro = h;
        }
        return otro;
    };

    EscritorBytes w;
    // The version stays 0 until the grid block is appended, because the reader is run on these
    // bytes while they have no such block.
    w.EscribeInt32(0); // version, set below
    w.EscribeInt32(1);
    w.EscribeInt32(int32_t(f.zonas.size()));
    for (const std::string& z : f.zonas) w.EscribeCadenaFija(z, 32);
    w.EscribeCadenaFija(f.nombre, 32);
    int32_t na = 0;
    // Each polygon has as many edges as vertices, so this sum is the number of edge records
    // written below.
    for (const PoligonoFuente& p : f.poligonos) na += int32_t(p.vertices.size());
    w.EscribeInt32(int32_t(f.vertices.size()));
    w.EscribeInt32(na);
    w.EscribeInt32(np);
    w.EscribeInt32(np2);
    for (const Vertice2D& v : f.vertices) {
        w.EscribeFloat(v.x);
        w.EscribeFloat(v.y);
    }
    // Edge records follow polygon order and, within a polygon, outline order. The polygon records
    // rely on this when they number their edges.
    for (int32_t g = 0; g < np; g++) {
        const PoligonoFuente& p = f.poligonos[size_t(g)];
        for (size_t k = 0; k < p.vertices.size(); k++) {
            int32_t a = p.vertices[k], b = p.vertices[(k + 1) % p.vertices.size()];
            auto it = p.flagsAristas.find({std::min(a, b), std::max(a, b)});
            w.EscribeInt32(a);
            w.EscribeInt32(0);
            w.EscribeInt32(0);
            w.EscribeInt32(vecino(g, a, b));
            w.EscribeUint32(it == p.flagsAristas.end() ? 0 : it->second);
        }
    }
    // Index of the current polygon's first edge record. If polygon 0 has 6 vertices and polygon 1
    // has 4, they own edges 0 to 5 and 6 to 9.
    int32_t primera = 0;
    for (const PoligonoFuente& p : f.poligonos) {
        uint32_t zonas[4] = {};
        for (const std::string& z : p.zonas) {
            auto it = std::find(f.zonas.begin(), f.zonas.end(), z);
            if (it == f.zonas.end()) return error = "unknown zone " + z, false;
            size_t i = size_t(it - f.zonas.begin());
            // Zone 37 would be bit 5 of word 1: 37 / 32 is 1 and 37 % 32 is 5.
            zonas[i / 32] |= 1u << (i % 32);
        }
        // Bounding box over the vertices. Looking at the vertices is enough for the height as
        // well, since a plane over a polygon has its extremes at the corners.
        float mnx = 1e30f, mny = 1e30f, mnz = 1e30f, mxx = -1e30f, mxy = -1e30f, mxz = -1e30f;
        for (int32_t iv : p.vertices) {
            const Vertice2D& v = f.vertices[size_t(iv)];
            float h = Altura(p, v);
            mnx = std::min(mnx, v.x), mny = std::min(mny, v.y), mnz = std::min(mnz, h);
            mxx = std::max(mxx, v.x), mxy = std::max(mxy, v.y), mxz = std::max(mxz, h);
        }
        w.EscribeInt32(int32_t(p.vertices.size()));
        w.EscribeUint8(p.suelo);
        w.EscribeUint8(p.terreno);
        w.EscribeCeros(2);
        w.EscribeUint32(p.flags);
        w.EscribeFloat(p.a);
        w.EscribeFloat(p.b);
        w.EscribeFloat(p.c);
        w.EscribeCeros(8);
        for (uint32_t z : zonas) w.EscribeUint32(z);
        for (float v : {mnx, mny, mnz, mxx, mxy, mxz}) w.EscribeFloat(v);
        for (size_t k = 0; k < p.vertices.size(); k++) w.EscribeInt32(primera + int32_t(k));
        primera += int32_t(p.vertices.size());
    }
    datos = std::move(w.Datos());
    // Version 0 ends with the polygon records.
    if (f.version != 1) return true;

    // The grid block lists what the reader would build from the polygons.
    CargadorSectores cargador;
    // Taking the grid from the game's own loader keeps the stored lists equal to the ones it
    // computes, and it also proves that the sector loads. A failure here returns false although
    // DATOS already holds the version 0 bytes.
    if (cargador.Init(1) != 0 || cargador.LoadSECDatos(f.nombre.c_str(), datos.data(), datos.size(), 0) != 0)
        return error = "the sector does not load: " + cargador.GetError(), false;
    const RejillaPoligonos& rejilla = cargador.GetTabla()->GetSector(0)->rejilla;
    EscritorBytes b;
    int32_t columnas = rejilla.GetColumnas(), filas = rejilla.GetFilas(), total = 0;
    // A first pass only adds up the list lengths, because the HAS2 form states the total before
    // the lists.
    for (int32_t fi = 0; fi < filas; fi++)
        for (int32_t c = 0; c < columnas; c++) {
            int32_t n = 0;
            rejilla.GetPoligonosCelda(c, fi, n);
            total += n;
        }
    b.EscribeUint32(f.has2 ? CargadorSectores::kEtiquetaHas2 : CargadorSectores::kEtiquetaHash);
    if (f.has2) b.EscribeInt32(total);
    b.EscribeInt32(0);
    b.EscribeInt32(columnas);
    b.EscribeInt32(filas);
    // Row by row, each cell writes its count and then its polygon indices; an empty cell writes
    // just a 0.
    for (int32_t fi = 0; fi < filas; fi++)
        for (int32_t c = 0; c < columnas; c++) {
            int32_t n = 0;
            PoligonoSuelo** l = rejilla.GetPoligonosCelda(c, fi, n);
            b.EscribeInt32(n);
            for (int32_t k = 0; k < n; k++) b.EscribeInt32(l[k]->GetIndice());
        }
    // Turns the version field from 0 into 1 by its first byte, which works because the integer is
    // stored low byte first. It must follow the load above.
    datos[0] = 1;
    datos.insert(datos.end(), b.Datos().begin(), b.Datos().end());
    return true;
}

// The shared path from text to bytes for the command and the demo step; EscribeSector runs only
// when the text was read without error.
bool CompilaSector(const std::string& texto, std::vector<uint8_t>& datos, std::string& error) {
    FuenteSector f;
    return LeeFuenteSector(texto, f, error) && EscribeSector(f, datos, error);
}

// Builds a grid of COLUMNAS by FILAS square cells of side LADO, each a level polygon of its own,
// from (columnas + 1) * (filas + 1) shared vertices. With no columns or no rows there are no
// polygons, and EscribeSector refuses the result.
FuenteSector FuenteSectorRejilla(int32_t columnas, int32_t filas, float lado) {
    FuenteSector f;
    f.nombre = "REJILLA";
    for (int32_t j = 0; j <= filas; j++)
        for (int32_t i = 0; i <= columnas; i++) f.vertices.push_back({float(i) * lado, float(j) * lado});
    for (int32_t j = 0; j < filas; j++)
        for (int32_t i = 0; i < columnas; i++) {
            PoligonoFuente p;
            // Lower left corner of cell (i, j), counting columnas + 1 vertices per row. With 3
            // columns, cell (1, 1) starts at 1 * 4 + 1 = 5 and has corners 5, 6, 10 and 9,
            // counter-clockwise. Sharing vertices lets adjacent cells find each other as
            // neighbours.
            int32_t v = j * (columnas + 1) + i;
            p.vertices = {v, v + 1, v + columnas + 2, v + columnas + 1};
            // Heights of 0 to 40 in steps of 10, chosen so that cells sharing an edge differ by 20
            // or 30: cell (1, 1) gives 10 % 5 = 0, cell (2, 1) gives 17 % 5 = 2 and so 20, cell
            // (1, 2) gives 13 % 5 = 3 and so 30.
            p.c = float((i * 7 + j * 3) % 5) * 10;
            p.flags = PoligonoSuelo::kTransitable | PoligonoSuelo::kPlano;
            f.poligonos.push_back(std::move(p));
        }
    return f;
}

// Starts from the harbour without its loading bay and adds a doorway and a store room north of the
// step. Polygon 1 comes before the removed bay, so its number is the one in the source.
bool FuenteSectorPuenteDemo(FuenteSector& f, std::string& error) {
    if (!FuentePuertoSinMuelleCarga(f, error)) return false;
    // The step is polygon 1 (200..260 x 0..200, 40 high); its north edge runs from vertex 7
    // (260, 200) to vertex 2 (200, 200). The doorway takes its middle 30 units.
    constexpr size_t kEscalon = 1;
    // Compares the whole outline, in order, before it is replaced; a renumbered source is refused
    // here instead of having the wrong polygon cut.
    if (f.poligonos.size() <= kEscalon || f.poligonos[kEscalon].vertices != std::vector<int32_t>{1, 6, 7, 2})
        return error = "the harbour's step is not where the bridge's store room expects it", false;
    const int32_t v0 = int32_t(f.vertices.size());
    for (const Vertice2D v : {Vertice2D{245, 200}, Vertice2D{215, 200}, Vertice2D{215, 210}, Vertice2D{245, 210},
                              Vertice2D{205, 210}, Vertice2D{255, 210}, Vertice2D{255, 260}, Vertice2D{205, 260}})
        f.vertices.push_back(v);
    // Edge 7-2 is split into 7-v0, v0-(v0+1) and (v0+1)-2. The new points lie on the old edge, so
    // the step's shape stays the same, but its middle part now matches the doorway's south side
    // and links to it. Edge 6-7 is kept, and with it the climbing flag.
    f.poligonos[kEscalon].vertices = {1, 6, 7, v0, v0 + 1, 2};
    PoligonoFuente puerta;
    puerta.vertices = {v0 + 1, v0, v0 + 3, v0 + 2};
    // The step's own height, so the floor runs level from the step through the doorway into the
    // room.
    puerta.c = 40;
    puerta.flags = PoligonoSuelo::kTransitable | PoligonoSuelo::kPlano;
    puerta.terreno = 1;
    puerta.zonas = {"MUELLE"};
    // Copies height, flags, terrain and zone from the doorway, so this must come before the
    // doorway is moved into the list.
    PoligonoFuente cuarto = puerta;
    // The room is x 205 to 255 by y 210 to 260. Its south side is broken at the doorway's two
    // corners, so that edge (v0+2)-(v0+3) is the reverse of the doorway's north edge; one straight
    // south side would leave the two unconnected.
    cuarto.vertices = {v0 + 4, v0 + 2, v0 + 3, v0 + 5, v0 + 6, v0 + 7};
    f.poligonos.push_back(std::move(puerta));
    f.poligonos.push_back(std::move(cuarto));
    return true;
}

// Pairs of file name and source text. V and POLIGONO lines are numbered from 0 in order of
// appearance, and both the outlines and the harbour functions above refer to those numbers. New
// lines therefore belong at the end of their kind: one inserted earlier renumbers all that follow.
// The list is built anew on each call, so callers are free to change what they get.
std::vector<std::pair<std::string, std::string>> FuentesSectoresDemo() {
    return {
        {"DATA\\MISIONES\\PUERTO\\PUERTO00.SEC",
         R"(# The harbour: a quay, a climbable step up to a platform, deep water crossed by a bridge
# and the far bank.
VERSION 1 HAS2
NOMBRE PUERTO00
ZONA MUELLE
ZONA AGUA
ZONA PUENTE
ZONA ORILLA_NORTE
ZONA PLATAFORMA
ZONA PATIO
ZONA ARENA
# The way out: the far bank's shore east of the bridge's landing, off the paths that lead from the
# shore path to the bridge.
ZONA SALIDA_ORILLA
V 0 0
V 200 0
V 200 200
V 120 200
V 80 200
V 0 200
V 260 0
V 260 200
V 400 0
V 400 200
V 200 400
V 120 400
V 80 400
V 0 400
V 200 460
V 0 460
V 260 400
V 260 460
V 400 400
V 400 460
# The far bank's street lamp stands on a base of its own (176..184 x 436..444), so that only the
# base stops walkers.
V 176 400
V 184 400
V 176 460
V 184 460
V 176 436
V 184 436
V 184 444
V 176 444
# The platform's passage to the barracks yard (polygon 27), off the platform's east edge.
V 400 150
V 400 190
V 412 150
V 412 190
# 0: the quay, its north side the shore
POLIGONO 0 1 2 3 4 5 ALTURA 0 FLAGS TRANSITABLE ZONAS MUELLE TERRENO 1
# 1: a step of 40, climbable from the quay; its wall up to the platform is climbable
POLIGONO 1 6 7 2 ALTURA 40 FLAGS TRANSITABLE ZONAS MUELLE TERRENO 1 ARISTA 6 7 1
# 2: the platform, a wall of 100 above the step and a drop down to it, climbable down
POLIGONO 6 8 28 29 9 7 ALTURA 140 FLAGS TRANSITABLE ZONAS PLATAFORMA TERRENO 2 ARISTA 6 7 1
# 3: deep water 45 below the shores
POLIGONO 5 4 3 2 10 21 20 11 12 13 ALTURA -45 SUELO 2 FLAGS TRANSITABLE ZONAS AGUA
# 4: the far bank west of its street lamp's base (the rest of the bank is 23 to 26)
POLIGONO 13 12 11 20 24 27 22 15 ALTURA 0 FLAGS TRANSITABLE ZONAS ORILLA_NORTE TERRENO 1
# 5: the far bank's shore, where a swimmer from the basin walks out, up to 20 short of the shore path
# (vertices 95 and 96): the way out, which the walks west along the path's edge never touch
POLIGONO 10 16 96 95 ALTURA 0 SUELO 3 FLAGS TRANSITABLE ZONAS ORILLA_NORTE,SALIDA_ORILLA TERRENO 1
# 6: the east basin, deep water beside the shore
POLIGONO 16 18 19 17 96 ALTURA -45 SUELO 2 FLAGS TRANSITABLE ZONAS AGUA
# 7: the bridge over the water, from shore to shore
POLIGONO 4 3 11 12 ALTURA 0 ENCIMA FLAGS TRANSITABLE ZONAS PUENTE,AGUA TERRENO 3
# The quay's walk east, one way from its start to its end: round the warehouse's footprint, under
# a gantry, across a basin and down the stairs to the lower quay.
V 600 0
V 700 0
V 700 100
V 700 300
V 600 300
V 800 0
V 800 100
V 900 0
V 900 100
V 950 0
V 950 100
V 1050 0
V 1050 100
V 1100 0
V 1100 100
V 1200 0
V 1200 100
V 1300 0
V 1500 0
V 1500 100
V 1300 100
# The loading bay's west side, on the walk's start's east edge.
V 700 105
V 700 180
# 8: the walk's start, beside the footprint (x 700 to 800 above y 100, no floor but for the loading
# bay, polygon 28)
POLIGONO 32 33 34 53 54 35 36 ALTURA 0 FLAGS TRANSITABLE ZONAS MUELLE TERRENO 1
# 9: the strip round the footprint
POLIGONO 33 37 38 34 ALTURA 0 FLAGS TRANSITABLE ZONAS MUELLE TERRENO 1
# 10: under the gantry, crouching only
POLIGONO 37 39 40 38 ALTURA 0 FLAGS TRANSITABLE,SOLOAGACHADO ZONAS MUELLE TERRENO 1
# 11 to 13: the basin, a slipway down into the water and one up out of it
POLIGONO 39 41 42 40 ALTURA 0 SUELO 3 FLAGS TRANSITABLE ZONAS AGUA
POLIGONO 41 43 44 42 ALTURA 0 SUELO 2 FLAGS TRANSITABLE ZONAS AGUA
POLIGONO 43 45 46 44 ALTURA 0 SUELO 3 FLAGS TRANSITABLE ZONAS AGUA
# 14: the stair head, whose automatic transfer leads down to the lower quay
POLIGONO 45 47 48 46 ALTURA 0 FLAGS TRANSITABLE ZONAS MUELLE TERRENO 1
# 15: the lower quay, 40 below
POLIGONO 49 50 51 52 ALTURA -40 FLAGS TRANSITABLE ZONAS MUELLE TERRENO 1
# The yard north-east of the far bank, on its own: vehicles drive east along y 650, where a street
# lamp stands on its own small base.
V 450 500
V 646 500
V 654 500
V 1050 500
V 1050 800
V 654 800
V 646 800
V 450 800
V 646 646
V 654 646
V 654 654
V 646 654
# 16 to 20: the yard west of the lamp, east of it, the strips south and north of it, its base
POLIGONO 55 56 63 66 61 62 ALTURA 0 FLAGS TRANSITABLE ZONAS PATIO TERRENO 1
POLIGONO 57 58 59 60 65 64 ALTURA 0 FLAGS TRANSITABLE ZONAS PATIO TERRENO 1
POLIGONO 56 57 64 63 ALTURA 0 FLAGS TRANSITABLE ZONAS PATIO TERRENO 1
POLIGONO 66 65 60 61 ALTURA 0 FLAGS TRANSITABLE ZONAS PATIO TERRENO 1
POLIGONO 63 64 65 66 ALTURA 0 FLAGS TRANSITABLE ZONAS PATIO TERRENO 1
# The shore path: from the walk's start south, then west along the far bank's back to its west end.
V 700 490
V 600 490
V 600 460
V 0 490
# 21: down from the walk's start
POLIGONO 36 35 67 68 69 ALTURA 0 FLAGS TRANSITABLE ZONAS MUELLE TERRENO 1
# 22: behind the far bank, the basin and its shore, with the strip north of the shore (y 440..460)
POLIGONO 15 22 23 14 95 96 17 19 69 68 70 ALTURA 0 FLAGS TRANSITABLE ZONAS MUELLE TERRENO 1
# 23 to 26: the bank east of the base, the strips south and north of it, the base
POLIGONO 21 10 95 14 23 26 25 ALTURA 0 FLAGS TRANSITABLE ZONAS ORILLA_NORTE TERRENO 1
POLIGONO 20 21 25 24 ALTURA 0 FLAGS TRANSITABLE ZONAS ORILLA_NORTE TERRENO 1
POLIGONO 27 26 23 22 ALTURA 0 FLAGS TRANSITABLE ZONAS ORILLA_NORTE TERRENO 1
POLIGONO 24 25 26 27 ALTURA 0 FLAGS TRANSITABLE ZONAS ORILLA_NORTE TERRENO 1
# 27: the platform's passage to the barracks yard, off its east edge beyond its round; its automatic
# transfer leads into the yard (PUERTO3)
POLIGONO 28 30 31 29 ALTURA 140 FLAGS TRANSITABLE ZONAS PLATAFORMA TERRENO 2
# The loading bay behind the footprint's south wall, open to the walk's start only.
V 800 105
V 800 180
# 28: the loading bay
POLIGONO 53 71 72 54 ALTURA 0 FLAGS TRANSITABLE ZONAS MUELLE TERRENO 1
# The open sand the harbour's picture shows round the walk's start, the quay's front and the
# warehouse: reached from the walk's start only, so that no way between the old floors gets
# shorter. A kerb 5 wide parts it from the quay, the step, the platform and the strip east of the
# walk's start.
V 420 0
V 420 217
V 420 -5
V 420 -120
V 600 -120
V 700 -120
V 700 -5
V 960 -120
V 960 -5
V -320 -120
V -320 -5
V -5 -5
V -5 46
V -40 46
V -220 46
V -320 46
V -220 187
V -220 217
V -320 217
V -40 187
V -40 217
V -5 217
# The far bank's shore cut short of the shore path: its north strip (y 440..460) belongs to the path.
V 200 440
V 260 440
# 29: west of the walk's start, up to the platform's kerb
POLIGONO 73 32 36 74 ALTURA 0 FLAGS TRANSITABLE ZONAS ARENA TERRENO 1
# 30 to 32: south of it and of the walk's start, and east along the basin's edge
POLIGONO 76 77 32 73 75 ALTURA 0 FLAGS TRANSITABLE ZONAS ARENA TERRENO 1
POLIGONO 77 78 79 33 32 ALTURA 0 FLAGS TRANSITABLE ZONAS ARENA TERRENO 1
POLIGONO 78 80 81 79 ALTURA 0 FLAGS TRANSITABLE ZONAS ARENA TERRENO 1
# 33: the quay's front, west along the basin's edge
POLIGONO 82 76 75 84 83 ALTURA 0 FLAGS TRANSITABLE ZONAS ARENA TERRENO 1
# 34 to 37: round the warehouse's footprint (-220..-40 x 46..187), west of the quay's kerb
POLIGONO 83 84 85 86 87 88 ALTURA 0 FLAGS TRANSITABLE ZONAS ARENA TERRENO 1
POLIGONO 88 87 89 90 91 ALTURA 0 FLAGS TRANSITABLE ZONAS ARENA TERRENO 1
POLIGONO 86 85 94 93 92 ALTURA 0 FLAGS TRANSITABLE ZONAS ARENA TERRENO 1
POLIGONO 89 92 93 90 ALTURA 0 FLAGS TRANSITABLE ZONAS ARENA TERRENO 1
)"},
        {"DATA\\MISIONES\\PUERTO\\PUERTO01.SEC",
         R"(# The harbour's warehouse: the store, a low office, a ramp to the loading door and, through a
# sector door in the store's north wall, an office.
VERSION 0
NOMBRE PUERTO01
ZONA ALMACEN
ZONA OFICINA
V 0 0
V 150 0
V 150 120
V 0 120
V 250 0
V 250 120
V 350 0
V 350 120
V 90 120
V 60 120
V 60 130
V 90 130
V 0 130
V 150 130
V 150 230
V 0 230
V 200 200
V 260 200
V 260 230
V 200 230
V 270 130
V 350 130
V 350 140
V 270 140
V 350 150
V 270 150
V 350 230
V 270 230
V -80 0
V -80 120
V 342 0
V 342 120
POLIGONO 0 1 2 8 9 3 ALTURA 0 FLAGS TRANSITABLE ZONAS ALMACEN
POLIGONO 1 4 5 2 ALTURA 0 FLAGS TRANSITABLE,SOLOAGACHADO ZONAS OFICINA
POLIGONO 4 30 31 5 PLANO 0.3 0 -75 FLAGS TRANSITABLE ZONAS ALMACEN
# 3: the sector door's polygon in the store's north wall; 4: the office beyond it
POLIGONO 9 8 11 10 ALTURA 0 FLAGS TRANSITABLE ZONAS ALMACEN
POLIGONO 12 10 11 13 14 15 ALTURA 0 FLAGS TRANSITABLE ZONAS OFICINA
# 5: a fenced yard east of the office, barred by barbed wire
POLIGONO 16 17 18 19 ALTURA 0 FLAGS TRANSITABLE ZONAS ALMACEN
# 6-8: a yard north of the ramp, split by an electrified fence standing on polygon 7
POLIGONO 20 21 22 23 ALTURA 0 FLAGS TRANSITABLE ZONAS ALMACEN
POLIGONO 23 22 24 25 ALTURA 0 FLAGS TRANSITABLE ZONAS ALMACEN
POLIGONO 25 24 26 27 ALTURA 0 FLAGS TRANSITABLE ZONAS ALMACEN
# 9: a loft 120 above the store along its west wall, reached by a fixed ladder
POLIGONO 28 0 3 29 ALTURA 120 FLAGS TRANSITABLE ZONAS ALMACEN
# 10: the ramp's east end, under the sliding gate
POLIGONO 30 6 7 31 PLANO 0.3 0 -75 FLAGS TRANSITABLE ZONAS ALMACEN
)"},
        {"DATA\\MISIONES\\PUERTO\\PUERTO02.SEC",
         R"(# The barracks yard: 600 by 400 round a central block that has no floor.
VERSION 0
NOMBRE PUERTO02
ZONA PATIO
V 0 0
V 600 0
V 600 150
V 400 150
V 200 150
V 0 150
V 0 250
V 200 250
V 400 250
V 600 250
V 600 400
V 0 400
V 600 50
V 600 100
V 615 50
V 615 100
V 0 420
V 120 420
V 120 460
V 0 460
V 120 480
V 0 480
V 120 560
V 0 560
# 0: south of the block; 1: west; 2: east; 3: north
POLIGONO 0 1 12 13 2 3 4 5 ALTURA 0 FLAGS TRANSITABLE ZONAS PATIO
POLIGONO 5 4 7 6 ALTURA 0 FLAGS TRANSITABLE ZONAS PATIO
POLIGONO 3 2 9 8 ALTURA 0 FLAGS TRANSITABLE ZONAS PATIO
POLIGONO 6 7 8 9 10 11 ALTURA 0 FLAGS TRANSITABLE ZONAS PATIO
# 4: the east gate, whose automatic transfer leads up to the harbour's platform
POLIGONO 12 14 15 13 ALTURA 0 FLAGS TRANSITABLE ZONAS PATIO
# 5-7: a pen beyond the yard's north wall, not reached from the yard: its south part, the strip
# of barbed wire across it, its north part
POLIGONO 16 17 18 19 ALTURA 0 FLAGS TRANSITABLE ZONAS PATIO
POLIGONO 19 18 20 21 ALTURA 0 FLAGS TRANSITABLE ZONAS PATIO
POLIGONO 21 20 22 23 ALTURA 0 FLAGS TRANSITABLE ZONAS PATIO
)"},
    };
}
