// The developer orders.
#include "Desarrollo/OrdenesDesarrollo.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/CuadriculaMochila.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Ordenes/TablaTiposOrden.h"

#include <cstdio>

namespace {

// The words each parameter kind takes after TOKEN TYPE VALUE; -1 for a kind this switch does not
// write.
int32_t PalabrasDeClase(int32_t clase) {
    // These counts exclude the first three words, and ConstruyeOrden indexes the words directly on
    // the strength of them, so the two must change together. A point costs four words (ESC x y z):
    // kind 12 has two points, 8; kinds 5 and 9 add one leading word to two points, 9; kinds 10 and
    // 11 add two trailing words, 10; kind 20 puts two tokens before one point, 6.
    switch (clase) {
        case 0: return 0;
        case 1:
        case 8: return 4;
        case 12: return 8;
        case 16: return 5;
        case 5:
        case 9: return 9;
        case 10:
        case 11: return 10;
        case 2:
        case 3:
        case 13: return 1;
        case 18: return 2;
        case 4:
        case 17:
        case 22: return 1;
        case 6:
        case 7: return 2;
        case 14: return 6;
        case 15: return 5;
        case 19: return 3;
        case 20: return 6;
        default: return -1;
    }
}

// The kinds whose parameter words are whole numbers, taken as they stand.
bool ClaseDeNumeros(int32_t clase) { return clase == 4 || clase == 6 || clase == 7 || clase == 17 || clase == 22; }

// The words of kinds 14, 15 and 19 that are tokens; the whole numbers follow them.
size_t TokensDeClase(int32_t clase) { return clase == 14 ? 3 : clase == 15 ? 2 : clase == 19 ? 1 : 0; }

// Kinds 9 and 16 lead with a facade's identifier, kind 5 with a fence's token, kind 20 with two
// tokens; the points follow.
size_t PrimerPunto(int32_t clase) { return clase == 5 || clase == 9 || clase == 16 ? 4 : clase == 20 ? 5 : 3; }

// The points' words end before the facade and the cable or fence of kinds 10 and 11.
size_t FinPuntos(int32_t clase, size_t n) { return clase == 10 || clase == 11 ? n - 2 : n; }

// The point ESC x y z from word i and the floor polygon found there; null, with the reason, when
// either is not in the world.
PoligonoSuelo* PuntoOrden(const std::vector<std::string>& p, size_t i, float c[3], std::string& motivo) {
    const int32_t esc = g_Mundo ? g_Mundo->FindIndiceEscenario(p[i].c_str()) : -1;
    Sector* s = esc >= 0 ? g_Mundo->GetSector(uint32_t(esc)) : nullptr;
    if (!s) {
        // The opening words "no scenario" are matched by ConstruyeOrden for kinds 9 and 16 to tell
        // this failure from a missing floor, so the text cannot be reworded on its own.
        motivo = "no scenario " + p[i];
        return nullptr;
    }
    // The results are ignored because ValidaPalabras has already read these words as numbers. The
    // coordinates are filled in before the polygon search, so a caller that accepts a null polygon
    // still gets the point.
    for (size_t k = 0; k < 3; ++k) LeeNumeroLinea(p[i + 1 + k], c[k]);
    PoligonoSuelo* pol = s->FindPoligonoZ(c[0], c[1], c[2]);
    if (!pol) motivo = "no floor polygon at " + p[i + 1] + " " + p[i + 2] + " " + p[i + 3] + " in " + p[i];
    return pol;
}

} // namespace

// Projects the point onto each edge in plan, by x and y, and keeps the smallest distance; the
// height c[2] plays no part. The result is null when no edge has a twin, which the caller must
// test.
AristaPoligono* AristaMasCercana(PoligonoSuelo* pol, const float c[3]) {
    AristaPoligono* mejor = nullptr;
    float d2 = 0;
    for (int32_t i = 0; i < pol->GetNumAristas(); ++i) {
        AristaPoligono* a = pol->GetArista(i);
        if (!a->gemela) continue;
        Vertice2D sobre{};
        a->PuntoMasCercano(Vertice2D{c[0], c[1]}, sobre);
        const float dx = sobre.x - c[0], dy = sobre.y - c[1], d = dx * dx + dy * dy;
        // Squared distances rank the same as real ones (3 and 5 compare as 9 and 25), so no root
        // is taken. The test on mejor lets the first candidate in, since nothing would be below
        // the starting 0 of d2, and the strict comparison keeps the earlier of two equal edges.
        if (!mejor || d < d2) mejor = a, d2 = d;
    }
    return mejor;
}

// Checks form without touching the world, so it can serve as the line checker while a file is
// being read, before names can be looked up. The general checks come first, since the later ones
// index words whose presence the count has established. The reason is written on failure and left
// alone on success.
bool OrdenesDesarrollo::ValidaPalabras(const std::vector<std::string>& p, std::string& motivo) {
    if (p.size() < 3) {
        motivo = "an order wants TOKEN TYPE VALUE";
        return false;
    }
    if (p[0].size() > 31) {
        motivo = "token too long: " + p[0];
        return false;
    }
    int32_t tipo = -1, valor = 0;
    if (!LeeNumeroLinea(p[1], tipo) || !TipoOrdenValido(tipo)) {
        motivo = "order type \"" + p[1] + "\" is not one of 0.." + std::to_string(kNumTiposOrden - 1);
        return false;
    }
    if (!LeeNumeroLinea(p[2], valor)) {
        motivo = "order value \"" + p[2] + "\" is not a whole number";
        return false;
    }
    const TipoOrden* t = GetTipoOrden(tipo);
    // A type without a table entry and a type of an unlisted kind both become -1 and share one
    // refusal; past that test t is not null.
    const int32_t n = t ? PalabrasDeClase(t->clase) : -1;
    if (n < 0) {
        motivo = "order type " + p[1] + " has parameters of a kind this switch does not read";
        return false;
    }
    // For a type of kind 1 the line must hold 7 words, as 7 - 3 gives the 4 of its point. The
    // signed cast keeps the comparison with n free of unsigned conversion.
    if (int64_t(p.size()) - 3 != n) {
        motivo = "order type " + p[1] + " takes " + std::to_string(n) + " parameter words, not " +
                 std::to_string(p.size() - 3);
        return false;
    }
    // The point loop further down starts at word 4 for these kinds, so their leading identifier
    // has to be checked separately.
    if (t->clase == 9 || t->clase == 16) {
        int32_t id = 0;
        if (!LeeNumeroLinea(p[3], id)) {
            motivo = "facade \"" + p[3] + "\" is not a whole number";
            return false;
        }
    }
    if (ClaseDeNumeros(t->clase)) {
        for (size_t i = 3; i < p.size(); ++i) {
            int32_t v = 0;
            if (!LeeNumeroLinea(p[i], v)) {
                motivo = "parameter \"" + p[i] + "\" is not a whole number";
                return false;
            }
        }
        return true;
    }
    // Kind 14 has nine words: 3 to 5 are tokens, 6 to 8 are numbers, and word 8 is the one held to
    // a byte. Kinds without such tokens give 0 here and fall through.
    if (const size_t tokens = TokensDeClase(t->clase)) {
        for (size_t i = 3 + tokens; i < p.size(); ++i) {
            int32_t v = 0;
            if (!LeeNumeroLinea(p[i], v)) {
                motivo = "parameter \"" + p[i] + "\" is not a whole number";
                return false;
            }
            // The last word of kinds 14 and 15 travels as a byte.
            if (t->clase != 19 && i + 1 == p.size() && (v < 0 || v > 255)) {
                motivo = "parameter \"" + p[i] + "\" is not one of 0..255";
                return false;
            }
        }
        for (size_t i = 3; i < 3 + tokens; ++i)
            if (p[i].size() > 31) {
                motivo = "token too long: " + p[i];
                return false;
            }
        return true;
    }
    // The parameter words of these kinds are names, so there is nothing to parse; whether
    // something answers to them is settled in ConstruyeOrden.
    if (t->clase == 2 || t->clase == 3 || t->clase == 13 || t->clase == 18) return true;
    // Two points of four words from word 3 put the facade at word 11 and the cable or fence at
    // word 12. FinPuntos keeps both out of the point loop.
    if (t->clase == 10 || t->clase == 11) {
        int32_t id = 0;
        if (!LeeNumeroLinea(p[11], id)) {
            motivo = "facade \"" + p[11] + "\" is not a whole number";
            return false;
        }
    }
    // Each point is ESC x y z.
    for (size_t punto = PrimerPunto(t->clase); punto + 3 < FinPuntos(t->clase, p.size()); punto += 4) {
        float c = 0.0f;
        // Word punto is the scenario's name, left for PuntoOrden to look up; the three after it
        // must be numbers. For kind 12 punto takes 3 and 7, so words 4 to 6 and 8 to 10 are read.
        // Kind 0 makes no pass.
        for (size_t i = punto + 1; i < punto + 4; ++i)
            if (!LeeNumeroLinea(p[i], c)) {
                motivo = "\"" + p[i] + "\" is not a number";
                return false;
            }
    }
    return true;
}

// Checks the words again, so the indexes below hold for whoever calls it, then finds the entity
// and writes the parameters at the byte offsets of the type's kind. A failure can come after bicho
// is set and orden partly filled, so both must be discarded when it returns false.
bool OrdenesDesarrollo::ConstruyeOrden(const std::vector<std::string>& p, Bicho*& bicho, Orden& orden,
                                       std::string& motivo) {
    bicho = nullptr;
    orden = Orden();
    if (!ValidaPalabras(p, motivo)) return false;
    bicho = BuscaBicho(p[0].c_str());
    if (!bicho) {
        motivo = "no entity " + p[0];
        return false;
    }
    // These reads and the table lookup repeat what ValidaPalabras has just done on the same words,
    // so they cannot fail here and t is not null.
    LeeNumeroLinea(p[1], orden.tipo);
    LeeNumeroLinea(p[2], orden.valor);
    const TipoOrden* t = GetTipoOrden(orden.tipo);
    switch (t->clase) {
        case 1:
        case 8:
        case 12: {
            float c[3] = {};
            PoligonoSuelo* pol = PuntoOrden(p, 3, c, motivo);
            if (!pol) return false;
            if (t->clase == 8) {
                // A wall edge: the floor polygon's edge with a twin nearest the point, the point after it.
                AristaPoligono* arista = AristaMasCercana(pol, c);
                if (!arista) {
                    motivo = "no wall edge by " + p[4] + " " + p[5] + " " + p[6] + " in " + p[3];
                    return false;
                }
                // Kind 8 puts the edge first, which moves the rest along: edge at 0, point at 4, 8
                // and 12, floor at 16.
                orden.SetRef(0, arista);
                for (int i = 0; i < 3; ++i) orden.SetFloat(4 + 4 * i, c[i]);
                orden.SetRef(16, pol);
                break;
            }
            // The point lies at offsets 0, 4 and 8 with its floor at 12. Kind 12 repeats the same
            // block 16 bytes on: 16, 20 and 24, then 28.
            for (int i = 0; i < 3; ++i) orden.SetFloat(4 * i, c[i]);
            orden.SetRef(12, pol);
            if (t->clase == 12) {
                // The crossing's second side.
                PoligonoSuelo* otro = PuntoOrden(p, 7, c, motivo);
                if (!otro) return false;
                // c now holds the second point; the first was copied into the order before
                // PuntoOrden overwrote it.
                for (int i = 0; i < 3; ++i) orden.SetFloat(16 + 4 * i, c[i]);
                orden.SetRef(28, otro);
            }
            break;
        }
        case 5: {
            // The fence, then its two sides, each a point and its floor: side 1 at word 2, side 2 at 7.
            Bicho* valla = BuscaBicho(p[3].c_str());
            if (!valla) {
                motivo = "no entity " + p[3];
                return false;
            }
            orden.SetRef(0, valla);
            for (size_t k = 0; k < 2; ++k) {
                float c[3] = {};
                PoligonoSuelo* pol = PuntoOrden(p, 4 + 4 * k, c, motivo);
                if (!pol) return false;
                // Each side takes 20 bytes from offset 8: the first has its point at 8, 12 and 16
                // and its floor at 20, the second at 28, 32 and 36 with its floor at 40. Offsets 4
                // and 24 are not written here and keep what the fresh Orden holds.
                for (int i = 0; i < 3; ++i) orden.SetFloat(int32_t(8 + 20 * k + 4 * size_t(i)), c[i]);
                orden.SetRef(int32_t(20 + 20 * k), pol);
            }
            break;
        }
        case 9:
        case 16: {
            // A facade and a point on it (16), or the facade and the two ends of a climb (9).
            int32_t id = 0;
            LeeNumeroLinea(p[3], id);
            DescFachada* f = g_Mundo ? g_Mundo->FindDescFachada(id) : nullptr;
            if (!f) {
                motivo = "no facade " + p[3];
                return false;
            }
            orden.SetRef(0, f);
            // The word count decides the passes: kind 16 has 8 words and makes one, kind 9 has 12
            // and makes two, from words 4 and 8.
            for (size_t k = 0; 4 + 4 * k < p.size(); ++k) {
                float c[3] = {};
                PoligonoSuelo* pol = PuntoOrden(p, 4 + 4 * k, c, motivo);
                // A point on the facade itself, or a climb's end with no floor, may stand over none:
                // only its scenario must be there.
                if (!pol && motivo.rfind("no scenario", 0) == 0) return false;
                // Drops the "no floor polygon" reason that was just forgiven, so a successful
                // build does not return with a reason set. The point is still stored, with a null
                // floor beside it.
                motivo.clear();
                // The facade is at 0, the first point at 4, 8 and 12 with its floor at 16, the
                // second at 20, 24 and 28 with its floor at 32.
                for (int i = 0; i < 3; ++i) orden.SetFloat(int32_t(4 + 16 * k + 4 * size_t(i)), c[i]);
                orden.SetRef(int32_t(16 + 16 * k), pol);
            }
            break;
        }
        case 3: {
            Dummy* d = g_Mundo ? g_Mundo->FindDummy(p[3].c_str()) : nullptr;
            if (!d) {
                motivo = "no dummy of " + p[3];
                return false;
            }
            orden.SetRef(0, d);
            break;
        }
        case 10:
        case 11: {
            // The two ends of the climb, each a point on a floor, the facade, then the cable (10) or
            // the fence (11) it goes up by.
            for (size_t k = 0; k < 2; ++k) {
                float c[3] = {};
                PoligonoSuelo* pol = PuntoOrden(p, 3 + 4 * k, c, motivo);
                // Both ends need a floor here, unlike the ends of kind 9.
                if (!pol) return false;
                // The ends fill offsets 0 to 15 and 16 to 31, each as three coordinates and a
                // floor, which leaves 32 for the facade and 36 for the cable or fence.
                for (int i = 0; i < 3; ++i) orden.SetFloat(int32_t(16 * k + 4 * size_t(i)), c[i]);
                orden.SetRef(int32_t(12 + 16 * k), pol);
            }
            int32_t id = 0;
            LeeNumeroLinea(p[11], id);
            DescFachada* f = g_Mundo ? g_Mundo->FindDescFachada(id) : nullptr;
            if (!f) {
                motivo = "no facade " + p[11];
                return false;
            }
            orden.SetRef(32, f);
            if (t->clase == 10) {
                Cable* cable = g_Mundo ? g_Mundo->FindCable(p[12].c_str()) : nullptr;
                if (!cable) {
                    motivo = "no cable " + p[12];
                    return false;
                }
                orden.SetRef(36, cable);
            } else {
                Bicho* valla = BuscaBicho(p[12].c_str());
                if (!valla) {
                    motivo = "no entity " + p[12];
                    return false;
                }
                orden.SetRef(36, valla);
            }
            break;
        }
        case 14:
        case 15: {
            // The entities in turn (14: the receiver, the giver, the item; 15: the holder, the
            // item), then the cell and the byte of flags.
            const size_t tokens = TokensDeClase(t->clase);
            for (size_t k = 0; k < tokens; ++k) {
                Bicho* b = BuscaBicho(p[3 + k].c_str());
                if (!b) {
                    motivo = "no entity " + p[3 + k];
                    return false;
                }
                orden.SetRef(int32_t(4 * k), b);
            }
            int32_t v[3] = {};
            for (size_t k = 0; k < 3; ++k) LeeNumeroLinea(p[3 + tokens + k], v[k]);
            // The numbers follow the references, so their place depends on the kind: kind 14 has
            // the cell at 12 and 16 and the byte at 20, kind 15 has them at 8, 12 and 16.
            orden.SetPalabra(int32_t(4 * tokens), v[0]);
            orden.SetPalabra(int32_t(4 * tokens + 4), v[1]);
            // ValidaPalabras has held this value to 0..255, so the cast loses nothing; without
            // that check 256 would be stored as 0.
            orden.parametros[4 * tokens + 8] = uint8_t(v[2]);
            break;
        }
        case 19: {
            // The item's place in its holder's grid, then the new unit's cell.
            Bicho* item = BuscaBicho(p[3].c_str());
            const Bicho* poseedor = item ? item->contenedor : nullptr;
            // A missing item, holder, grid or place ends in the same null and the same reason. The
            // place is the one the item has at the moment of the call, so the same line can build
            // at one tick and fail at another.
            ColocacionMochila* c = poseedor && poseedor->cuadricula ? poseedor->cuadricula->FindItem(item) : nullptr;
            if (!c) {
                motivo = "no backpack place of " + p[3];
                return false;
            }
            orden.SetRef(0, c);
            for (size_t k = 0; k < 2; ++k) {
                int32_t v = 0;
                LeeNumeroLinea(p[4 + k], v);
                orden.SetPalabra(int32_t(4 + 4 * k), v);
            }
            break;
        }
        case 2:
        case 13: {
            Bicho* otro = BuscaBicho(p[3].c_str());
            if (!otro) {
                motivo = "no entity " + p[3];
                return false;
            }
            // Kind 13 names the character the item leaves, then the item.
            if (t->clase == 13) {
                // The character is the one the line is addressed to, so a single parameter word
                // yields two references.
                orden.SetRef(0, bicho);
                orden.SetRef(4, otro);
            } else {
                orden.SetRef(0, otro);
            }
            break;
        }
        case 18:
        case 20: {
            // Two entities; kind 20 then a point on a floor.
            for (size_t k = 0; k < 2; ++k) {
                Bicho* b = BuscaBicho(p[3 + k].c_str());
                if (!b) {
                    motivo = "no entity " + p[3 + k];
                    return false;
                }
                orden.SetRef(int32_t(4 * k), b);
            }
            // Kind 18 is complete with its references at 0 and 4. Kind 20 goes on with the point
            // at 8, 12 and 16 and its floor at 20, read from words 5 to 8.
            if (t->clase == 18) break;
            float c[3] = {};
            PoligonoSuelo* pol = PuntoOrden(p, 5, c, motivo);
            if (!pol) return false;
            for (int i = 0; i < 3; ++i) orden.SetFloat(8 + 4 * i, c[i]);
            orden.SetRef(20, pol);
            break;
        }
        case 4:
        case 6:
        case 7:
        case 17:
        case 22:
            for (size_t i = 3; i < p.size(); ++i) {
                int32_t v = 0;
                LeeNumeroLinea(p[i], v);
                // The numbers are packed from offset 0: word 3 goes to 0, word 4 to 4.
                orden.SetPalabra(int32_t(4 * (i - 3)), v);
            }
            break;
        // Reached by kind 0, which has no parameters; unlisted kinds were turned away by
        // ValidaPalabras.
        default: break;
    }
    return true;
}

std::vector<std::string> OrdenesDesarrollo::NombresMarca() { return {"ESCONDIDO", "PUERTA", "EXPLOSION"}; }

void OrdenesDesarrollo::Reinicia() {
    lineas_ = LineasTemporizadas();
    nombre_.clear();
    configurado_ = false;
}

bool OrdenesDesarrollo::Lee(const std::string& ruta, std::string& error) {
    Reinicia();
    // The names are given again before reading, because Reinicia has just replaced lineas_ with a
    // fresh object.
    lineas_.SetNombresMarca(NombresMarca());
    if (!lineas_.Lee(ruta, ValidaPalabras, error)) return false;
    // Set after a successful read, so a failed one leaves the orders unconfigured and without a
    // name.
    nombre_ = ruta;
    configurado_ = true;
    return true;
}

bool OrdenesDesarrollo::LeeTexto(const std::string& nombre, const std::string& texto, std::string& error) {
    Reinicia();
    lineas_.SetNombresMarca(NombresMarca());
    if (!lineas_.LeeTexto(nombre, texto, ValidaPalabras, error)) return false;
    // The name takes the place of the path in the messages of Resuelve and Da.
    nombre_ = nombre;
    configurado_ = true;
    return true;
}

bool OrdenesDesarrollo::Resuelve(std::string& error) const {
    // Taking lines changes the object they are taken from, so the check works on a copy and leaves
    // lineas_ whole for Da. INT32_MAX as the tick makes the whole run's lines due.
    LineasTemporizadas copia = lineas_;
    for (const LineaTemporizada& l : copia.Toma(INT32_MAX)) {
        Bicho* b = nullptr;
        Orden o;
        std::string motivo;
        // The built order is thrown away; what counts is whether it can be built. The first line
        // that fails ends the check.
        if (!ConstruyeOrden(l.palabras, b, o, motivo)) {
            error = nombre_ + ":" + std::to_string(l.numero) + ": " + motivo;
            return false;
        }
    }
    return true;
}

int32_t OrdenesDesarrollo::Da(int32_t tick, const Entrega& entrega) {
    int32_t n = 0;
    for (const LineaTemporizada& l : lineas_.Toma(tick)) {
        Bicho* b = nullptr;
        Orden o;
        std::string motivo;
        // The names are looked up at delivery, not kept from Resuelve, because the world may have
        // changed since. A line that fails is skipped and those after it still go out.
        if (!ConstruyeOrden(l.palabras, b, o, motivo)) {
            std::fprintf(stderr, "kstv2: %s:%d: order dropped: %s\n", nombre_.c_str(), l.numero, motivo.c_str());
            continue;
        }
        // Calling an empty std::function would throw, so it is tested first. The order counts as
        // given either way.
        if (entrega) entrega(b, o);
        ++n;
    }
    return n;
}
