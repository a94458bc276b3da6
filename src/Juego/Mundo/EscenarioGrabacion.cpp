// Scenario records and the scenario manager in saved games. Values go raw little-endian; a
// presence word (0 or 1) stands for each part that may be missing. Every count and length read is
// checked against what the stream still holds before anything is allocated.
#include "EngineGrafico/GECargadorDinamico.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEFondoObjetos.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/RejillaPoligonos.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Sonido/AmbienteTormenta.h"
#include "utils/Opciones.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A count read back: 0 <= n and n elements of at least "bytes" bytes fit in what is left.
bool Cuenta(int grabar, StreamGrabacion& s, int32_t& n, int64_t bytes) {
    s.SerializaInt32(grabar, n);
    if (grabar) return !s.HayError();
    if (s.HayError()) return false;
    if (n < 0 || (bytes > 0 && int64_t(n) > s.GetRestante() / bytes)) {
        s.MarcaError("scenario: a saved count does not fit the save");
        return false;
    }
    return true;
}

// A presence word: 1 when the part follows; anything but 0 or 1 is a damaged save.
bool Presencia(int grabar, StreamGrabacion& s, bool& hay) {
    uint32_t w = hay ? 1 : 0;
    s.SerializaUint32(grabar, w);
    if (!grabar) {
        if (w > 1) s.MarcaError("scenario: a presence word is neither 0 nor 1");
        hay = w == 1;
    }
    return !s.HayError();
}

// A text: presence word, then int32 length with the terminator and the bytes.
bool Texto(int grabar, StreamGrabacion& s, std::string& t, uint8_t& hay) {
    bool h = hay != 0;
    if (!Presencia(grabar, s, h)) return false;
    hay = h ? 1 : 0;
    if (!h) {
        if (!grabar) t.clear();
        return true;
    }
    int32_t l = int32_t(t.size()) + 1;
    if (!Cuenta(grabar, s, l, 1)) return false;
    if (grabar) {
        s.Write(t.c_str(), l);
        return !s.HayError();
    }
    if (l < 1) {
        s.MarcaError("scenario: a saved text has no terminator");
        return false;
    }
    std::string b(size_t(l), '\0');
    s.Read(b.data(), l);
    if (s.HayError() || b[size_t(l - 1)] != 0) {
        s.MarcaError("scenario: a saved text has no terminator");
        return false;
    }
    // Going through c_str() ends the text at its first zero byte, so a zero inside the saved bytes
    // shortens the string instead of staying embedded in it.
    t.assign(b.c_str());
    return true;
}

// For texts whose owner keeps no presence mark. Saving always writes them as present; loading
// accepts an absent one as an empty string.
bool TextoSinMarca(int grabar, StreamGrabacion& s, std::string& t) {
    uint8_t hay = 1;
    return Texto(grabar, s, t, hay);
}

// Does not look at the stream's error state, so callers test HayError later, before they rely on
// the values.
void Floats(int grabar, StreamGrabacion& s, float* f, int n) {
    for (int i = 0; i < n; i++) s.SerializaFloat(grabar, f[i]);
}

// Failure comes back through ok, which is left untouched on success, so the caller must set it to
// true beforehand. Each point is three floats, hence 12 bytes. A count whose presence word is 0
// loads as an empty list.
void Puntos3(int grabar, StreamGrabacion& s, std::vector<std::array<float, 3>>& v, bool& ok) {
    int32_t n = int32_t(v.size());
    bool hay = n > 0;
    if (!Cuenta(grabar, s, n, 12) || !Presencia(grabar, s, hay)) {
        ok = false;
        return;
    }
    if (!grabar) v.assign(hay ? size_t(n) : 0, {});
    for (auto& p : v) Floats(grabar, s, p.data(), 3);
}

// An absent box returns early without resetting c, so loading expects the pointer to be null
// already, as it is in a newly made ControladorLimites3D.
bool Caja(int grabar, StreamGrabacion& s, std::unique_ptr<Caja3D>& c) {
    bool hay = c != nullptr;
    if (!Presencia(grabar, s, hay)) return false;
    if (!hay) return true;
    if (!grabar) c = std::make_unique<Caja3D>();
    for (auto& p : *c) Floats(grabar, s, p.data(), 3);
    return !s.HayError();
}

// Saves references to the characters, not the characters themselves. Loading appends to the list
// without emptying it first, and drops references that come back null, so the list can end up
// shorter than the saved count.
bool ListaBichos(int grabar, StreamGrabacion& s, ListaEnlazada<Bicho*>& l) {
    int32_t n = l.GetNumElementos();
    if (!Cuenta(grabar, s, n, 4)) return false;
    if (grabar) {
        for (NodoLista* k = l.GetPrimerNodo(); k; k = l.GetSiguiente(k)) {
            Bicho* b = ListaEnlazada<Bicho*>::GetElemento(k);
            if (SerializaRefBicho(1, b, &s)) return false;
        }
        return true;
    }
    for (int32_t i = 0; i < n; i++) {
        Bicho* b = nullptr;
        if (SerializaRefBicho(0, b, &s)) return false;
        if (b) l.Add(b);
    }
    return true;
}

// Picks the polygons whose current is saved. Saving and loading must select the same ones, because
// the current bytes carry neither a count nor a polygon index.
bool EsAgua(const PoligonoSuelo& p) { return p.tipoSuelo >= 2 && p.tipoSuelo <= 4; }

} // namespace

// One walk serves both directions, so the order of the statements is the save format: moving,
// adding or dropping one changes how existing saves are read. The plain fields go first, then
// SerializaCola builds what depends on them. Only a failed load releases the record; a failed save
// leaves it as it was.
int Escenario::Serializa(int grabar, StreamGrabacion& s) {
    if (!grabar) {
        // The shadow light flags are not saved: they stay as the mission's description gave them.
        uint8_t luces[sizeof lucesSombra];
        std::memcpy(luces, lucesSombra, sizeof luces);
        Libera();
        Limpia();
        std::memcpy(lucesSombra, luces, sizeof luces);
    }
    s.SerializaUint8(grabar, iniciado);
    if (s.HayError()) return 1;
    // A scenario that is not initialised takes this single byte in the save, and loading leaves it
    // in the cleared state made above.
    if (!iniciado) return 0;
    // SerializaCola reaches the tile loader through this pointer to replay the colour changes, so
    // it has to be set before the walk ends.
    if (!grabar) gestor_ = g_Mundo ? g_Mundo->gestorEscenarios : nullptr;

    bool ok = true;
    auto Walk = [&]() -> bool {
        s.SerializaFloat(grabar, zoomBase);
        s.SerializaInt32(grabar, indice);
        s.SerializaInt32(grabar, padre);
        s.SerializaInt32(grabar, modoVisual);
        for (uint8_t* b : {&paredesFinalMundo, &paredesGolpeables, &frio, &nevando, &lloviendo})
            s.SerializaUint8(grabar, *b);
        s.SerializaInt32(grabar, primerTickLluvia);
        s.SerializaUint8(grabar, meteoEnBriefing);
        for (int i = 0; i < 3; i++) s.SerializaUint32(grabar, colorVistaAleman[i]);
        s.Serializa(grabar, colorVistaAlemanFijado, 3);
        s.SerializaUint32(grabar, colorFondo);
        s.SerializaUint8(grabar, aguaDeformable);
        for (int i = 0; i < 3; i++) s.SerializaUint32(grabar, colorVistaAliado[i]);
        s.Serializa(grabar, colorVistaAliadoFijado, 3);
        s.SerializaInt32(grabar, limite3D);
        s.SerializaInt32(grabar, modoSuperficie);
        s.SerializaFloat(grabar, zSuperficie);
        s.SerializaInt32(grabar, tipo);
        s.SerializaInt32(grabar, camaraDefecto);
        s.SerializaUint8(grabar, sonidoPasosAmplio);
        Floats(grabar, s, alturaVisionDummys, 4);
        Floats(grabar, s, pasosZoom, 4);
        Floats(grabar, s, posDefecto, 3);
        Floats(grabar, s, posGiro, 3);
        s.SerializaInt32(grabar, destinoBuceo);
        if (s.HayError()) return false;

        int32_t n = int32_t(adicionales.size());
        bool hay = n > 0;
        // The smallest additional scenario is 8 bytes: its index and a presence word of 0 for the
        // restriction.
        if (!Cuenta(grabar, s, n, 8) || !Presencia(grabar, s, hay)) return false;
        if (!grabar) adicionales.resize(hay ? size_t(n) : 0);
        for (EscenarioAdicional& a : adicionales) {
            s.SerializaInt32(grabar, a.escenario);
            bool r = a.restriccion != nullptr;
            if (!Presencia(grabar, s, r)) return false;
            if (!r) continue;
            if (!grabar) a.restriccion = std::make_unique<RestriccionVista>();
            RestriccionVista& v = *a.restriccion;
            // Filler that keeps the fields after the single-byte flags on 4-byte steps: one flag
            // plus 3 bytes, or two flags plus 2. Zeros are written, and what is read back is
            // thrown away.
            uint8_t relleno[3] = {};
            s.SerializaUint8(grabar, v.angulosFijados);
            s.Serializa(grabar, relleno, 3);
            s.SerializaUint32(grabar, v.angulo0);
            s.SerializaUint32(grabar, v.angulo1);
            s.SerializaUint8(grabar, v.rectaFijada);
            s.Serializa(grabar, relleno, 3);
            Floats(grabar, s, &v.recta[0][0], 4);
            s.SerializaUint8(grabar, v.rangoFijado);
            s.SerializaUint8(grabar, v.zonaDecide);
            s.Serializa(grabar, relleno, 2);
            s.SerializaFloat(grabar, v.zMin);
            s.SerializaFloat(grabar, v.zMax);
            // The four presence words stand together ahead of the polygons, so two loops are
            // needed. A polygon without vertices is saved as absent and comes back as a null
            // pointer.
            bool zonas[4];
            for (int i = 0; i < 4; i++) {
                zonas[i] = v.zonas[i] && v.zonas[i]->GetNumVertices() > 0;
                if (!Presencia(grabar, s, zonas[i])) return false;
            }
            for (int i = 0; i < 4; i++) {
                if (!zonas[i]) continue;
                if (!grabar) v.zonas[i] = std::make_unique<Poligono2D>();
                if (SerializaPoligono(grabar, *v.zonas[i], &s)) return false;
            }
        }
        s.SerializaInt32(grabar, destinoSalidaBuceo);

        // The position in this table also selects the mark in hayTexto, so both must keep the same
        // order, which is the order in the save too.
        std::string* textos[6] = {&nombre,     &ficheroAgua,  &paletaAguaNoche, &ficheroSuperbitmaps,
                                  &directorio, &ficheroImagen};
        for (int i = 0; i < 6; i++)
            if (!Texto(grabar, s, *textos[i], hayTexto[i])) return false;
        if (!ListaBichos(grabar, s, ventanas) || !ListaBichos(grabar, s, vallas) || !ListaBichos(grabar, s, puertas))
            return false;

        // These three counts are saved side by side here, while their presence words and elements
        // come further down, after the water meshes, friction lines and contours. They are held in
        // locals until then. The sizes are two floats (8), three integers (12), and three integers
        // with seven floats (40).
        int32_t nCamaras = int32_t(camaras.size()), nBuceo = int32_t(zonasBuceo.size()),
                nZonasCamara = int32_t(zonasCamara.size());
        if (!Cuenta(grabar, s, nCamaras, 8) || !Cuenta(grabar, s, nBuceo, 12) || !Cuenta(grabar, s, nZonasCamara, 40))
            return false;

        n = int32_t(mallasAgua.size());
        hay = n > 0;
        // 16 is a lower bound: a presence word for the name (4), the view (4) and two speeds (8).
        // A name that is present adds its length word and bytes.
        if (!Cuenta(grabar, s, n, 16) || !Presencia(grabar, s, hay)) return false;
        if (!grabar) mallasAgua.resize(hay ? size_t(n) : 0);
        for (VelocidadAgua& m : mallasAgua) {
            if (!TextoSinMarca(grabar, s, m.malla)) return false;
            s.SerializaInt32(grabar, m.vista);
            Floats(grabar, s, m.velocidad, 2);
        }

        n = int32_t(lineasRoce.size());
        hay = n > 0;
        if (!Cuenta(grabar, s, n, 1) || !Presencia(grabar, s, hay)) return false;
        if (!grabar) lineasRoce.assign(hay ? size_t(n) : 0, LineaRoce());
        for (LineaRoce& l : lineasRoce)
            if (l.Serializa(grabar, s)) return false;

        n = int32_t(contornos.size());
        hay = n > 0;
        if (!Cuenta(grabar, s, n, 8) || !Presencia(grabar, s, hay)) return false;
        if (!grabar) contornos.resize(hay ? size_t(n) : 0);
        for (ContornoVista& c : contornos) {
            s.SerializaInt32(grabar, c.vista);
            // Also runs when saving: a contour without a polygon is given an empty one and saved
            // with zero vertices, so the code below can use the pointer in both directions.
            if (!c.poligono) c.poligono = std::make_unique<Poligono2D>();
            int32_t puntos = c.poligono->GetNumVertices();
            if (!Cuenta(grabar, s, puntos, 8)) return false;
            if (!grabar && puntos > 0 && c.poligono->SetNumVertices(puntos) != 0) return false;
            for (int32_t i = 0; i < puntos; i++) {
                s.SerializaFloat(grabar, c.poligono->GetVertices()[i].x);
                s.SerializaFloat(grabar, c.poligono->GetVertices()[i].y);
            }
        }

        hay = nCamaras > 0;
        if (!Presencia(grabar, s, hay)) return false;
        if (!grabar) camaras.resize(hay ? size_t(nCamaras) : 0);
        for (PresetCamara& c : camaras) s.SerializaFloat(grabar, c.zoom), s.SerializaFloat(grabar, c.inclinacion);
        hay = nBuceo > 0;
        if (!Presencia(grabar, s, hay)) return false;
        if (!grabar) zonasBuceo.resize(hay ? size_t(nBuceo) : 0);
        // The saved order is scenario, destination, zone, which differs from the order in which
        // ZonaBuceo declares them.
        for (ZonaBuceo& z : zonasBuceo) {
            s.SerializaInt32(grabar, z.escenario);
            s.SerializaInt32(grabar, z.destino);
            s.SerializaInt32(grabar, z.zona);
        }
        hay = nZonasCamara > 0;
        if (!Presencia(grabar, s, hay)) return false;
        if (!grabar) zonasCamara.resize(hay ? size_t(nZonasCamara) : 0);
        for (ZonaCamaraAutomatica& z : zonasCamara) {
            s.SerializaInt32(grabar, z.zona);
            s.SerializaInt32(grabar, z.escenario);
            s.SerializaInt32(grabar, z.travelling);
            s.SerializaFloat(grabar, z.giro);
            s.SerializaFloat(grabar, z.inclinacion);
            s.SerializaFloat(grabar, z.zoom);
            Floats(grabar, s, z.pos, 3);
            s.SerializaFloat(grabar, z.escala);
        }

        s.Serializa(grabar, colorBurbujas, 6);
        uint8_t relleno[2] = {};
        s.Serializa(grabar, colorSombra, 3);
        s.Serializa(grabar, colorSombraAlternativo, 3);
        s.Serializa(grabar, relleno, 2);
        s.SerializaFloat(grabar, anguloSombra);
        s.SerializaFloat(grabar, elongSombra);
        s.SerializaInt32(grabar, numZonasSombra);
        s.SerializaInt32(grabar, zonasSombra[0]);
        s.SerializaInt32(grabar, zonasSombra[1]);
        // Both zone slots are saved whatever the count says. The count is limited to the two slots
        // of zonasSombra so that it can serve as a bound for that array.
        if (!grabar && (numZonasSombra < 0 || numZonasSombra > kMaxZonasSombra)) {
            s.MarcaError("scenario: too many alternative shadow zones");
            return false;
        }

        n = int32_t(bloquesEncendidos.size());
        if (!Cuenta(grabar, s, n, 4)) return false;
        if (!grabar) bloquesEncendidos.resize(size_t(n));
        for (int32_t& b : bloquesEncendidos) {
            s.SerializaInt32(grabar, b);
            // Only the lower bound can be tested here. The upper one needs the scene's block
            // manager, so SerializaCola tests it once the scene has been made.
            if (!grabar && b < 0) {
                s.MarcaError("scenario: a switched block index is negative");
                return false;
            }
        }

        // What the frames drawn so far left (seen flags, the background's retention and load state,
        // the viewpoints shown) is the drawing's, not the world's: saved as zeros and passed over
        // when read, so a save does not depend on what was drawn. The scene made below starts it
        // again as a new mission does.
        int32_t retencionNula = 0;
        uint8_t graficosNulos[4] = {};
        uint32_t volumenesNulos = 0;
        // The same zero fills two words, one after the other. With the four state bytes and the
        // mask, 16 bytes are passed over, and the members themselves keep what Limpia gave them.
        s.SerializaInt32(grabar, retencionNula);
        s.SerializaInt32(grabar, retencionNula);
        s.Serializa(grabar, graficosNulos, 4);
        s.SerializaUint32(grabar, volumenesNulos);
        s.SerializaUint8(grabar, prismaticos);
        s.SerializaUint8(grabar, curvaAmbienteAgua);

        n = int32_t(resonantes.size());
        hay = n > 0;
        if (!Cuenta(grabar, s, n, 4) || !Presencia(grabar, s, hay)) return false;
        if (!grabar) resonantes.resize(hay ? size_t(n) : 0);
        // Only the index is saved, not the name, so a resonant scenario has to be resolved before
        // saving for its link to survive.
        for (EscenarioResonante& r : resonantes) s.SerializaInt32(grabar, r.escenario);

        n = int32_t(rios.size());
        if (!Cuenta(grabar, s, n, 8)) return false;
        // The music name lies between the rivers' count and their presence word, so the two cannot
        // be joined into one step. The last byte is then set to zero, which keeps a damaged name
        // from running past its 32 bytes.
        s.Serializa(grabar, musica, sizeof musica);
        musica[sizeof musica - 1] = 0;
        hay = n > 0;
        if (!Presencia(grabar, s, hay)) return false;
        if (!grabar) rios.resize(hay ? size_t(n) : 0);
        for (LineaRio& r : rios) {
            Puntos3(grabar, s, r.puntos, ok);
            if (!ok) return false;
        }

        hay = limites != nullptr;
        if (!Presencia(grabar, s, hay)) return false;
        if (hay) {
            if (!grabar) limites = std::make_unique<ControladorLimites3D>();
            // The member is an int32_t but takes one byte in the save. It is copied back in both
            // directions, so it holds 0 to 255 afterwards.
            uint8_t estandar = uint8_t(limites->estandar);
            s.SerializaUint8(grabar, estandar);
            limites->estandar = estandar;
            if (!Caja(grabar, s, limites->limite) || !Caja(grabar, s, limites->zoomMaximo)) return false;
            bool pv = limites->pivote != nullptr;
            if (!Presencia(grabar, s, pv)) return false;
            if (pv) {
                if (!grabar) limites->pivote = std::make_unique<PivoteCamara3D>();
                PivoteCamara3D& p = *limites->pivote;
                s.SerializaInt32(grabar, p.tipo);
                // What follows the type depends on it: one float for types 1 and 2, a list of
                // points for type 3, and nothing for other values. A new pivot type with data
                // needs its own branch here.
                if (p.tipo == PivoteCamara3D::TIENDE_A_POSGIRO || p.tipo == PivoteCamara3D::LIMITE_CIRCULAR)
                    s.SerializaFloat(grabar, p.valor);
                else if (p.tipo == PivoteCamara3D::POLILINEA) {
                    Puntos3(grabar, s, p.puntos, ok);
                    if (!ok) return false;
                }
            }
        }

        // Each 64-bit mask goes as two words, low half first: a mask of 0x100000002 is saved as 2
        // and then 1. Joining them again after a save gives back the same value.
        uint32_t m[4] = {uint32_t(bloquesVisibles), uint32_t(bloquesVisibles >> 32), uint32_t(bloquesSinZ),
                         uint32_t(bloquesSinZ >> 32)};
        for (uint32_t& w : m) s.SerializaUint32(grabar, w);
        bloquesVisibles = uint64_t(m[0]) | uint64_t(m[1]) << 32;
        bloquesSinZ = uint64_t(m[2]) | uint64_t(m[3]) << 32;

        n = int32_t(puntosInteresantes.size());
        if (!Cuenta(grabar, s, n, 16)) return false;
        if (!grabar) puntosInteresantes.resize(size_t(n));
        for (PosMundo& p : puntosInteresantes)
            if (SerializaPosMundo(grabar, p, &s)) return false;

        // The type and the five vectors take 64 bytes whatever the type is, so a scenario with no
        // correspondence still saves them.
        s.SerializaInt32(grabar, correspondencia.tipo);
        for (float* p :
             {correspondencia.p0, correspondencia.p1, correspondencia.d, correspondencia.s, correspondencia.e})
            Floats(grabar, s, p, 3);

        s.SerializaUint32(grabar, flags);
        n = int32_t(cambiosNoAfectanAgua.size());
        hay = n > 0;
        if (!Cuenta(grabar, s, n, 4) || !Presencia(grabar, s, hay)) return false;
        if (!grabar) cambiosNoAfectanAgua.resize(hay ? size_t(n) : 0);
        for (int32_t& c : cambiosNoAfectanAgua) s.SerializaInt32(grabar, c);

        s.SerializaInt32(grabar, numCambiosAplicados);
        for (int32_t& c : cambiosAplicados) s.SerializaInt32(grabar, c);
        // All eight slots are saved, used or not. SerializaCola later walks cambiosAplicados up to
        // this count, so a larger one would read past the array.
        if (!grabar && (numCambiosAplicados < 0 || numCambiosAplicados > kMaxCambiosColor)) {
            s.MarcaError("scenario: more than 8 applied colour changes");
            return false;
        }
        return !s.HayError();
    };
    // The tail runs only after the walk has succeeded, because making the scene needs the fields
    // just read. After a failed load the cleared iniciado keeps the record from passing for a
    // usable one.
    ok = Walk() && SerializaCola(grabar, s) == 0;
    if (!ok && !grabar) {
        Libera();
        iniciado = 0;
    }
    return ok ? 0 : 1;
}

// The second half of the record, whose steps depend on each other: the scene is made first, then
// the footprints are placed on it, the currents go to the sector's polygons, and the storm
// ambience is attached to the scene. The friction lines and colour changes come last and read
// nothing from the stream.
int Escenario::SerializaCola(int grabar, StreamGrabacion& s) {
    for (auto* l : {&pendientesMostrar, &pendientesOcultar}) {
        int32_t n = int32_t(l->size());
        if (!Cuenta(grabar, s, n, 4)) return 1;
        if (!grabar) l->assign(size_t(n), {});
        for (auto& e : *l)
            if (SerializaNombre(grabar, e.data(), &s)) return 1;
    }

    bool fallaEscena = false;
    if (!grabar) {
        // A scene that cannot be made does not stop the reading at once: the footprints and
        // currents are still read, the ambience is skipped, and the function returns 1 at the end.
        fallaEscena = CreaEscena() != 0;
        if (fallaEscena) escena.reset();
        PasaMallasAEscena();
        if (escena) escena->colorFondo = int32_t(colorFondo);
        // The switched blocks go back to the new scene's block manager, which must know them.
        if (escena && escena->bloques.escena)
            for (int32_t b : bloquesEncendidos) {
                // Block indices start at 0, so an index equal to the number of items is already
                // out of range: with 5 items, 4 passes and 5 is refused.
                if (b >= escena->bloques.GetNumItems()) {
                    s.MarcaError("scenario: a switched block is not in the scene's description");
                    return 1;
                }
                escena->bloques.AddUsuario(b);
            }
        for (EscenarioResonante& r : resonantes) r.nombre.clear();
    }
    if (SerializaHuellas(grabar, s)) return 1;

    if (SerializaCorrientes(grabar, s)) return 1;

    if (!fallaEscena) {
        bool hay = ambiente != nullptr;
        if (!Presencia(grabar, s, hay)) return 1;
        if (hay) {
            if (!grabar) ambiente = std::make_unique<AmbienteTormenta>();
            if (ambiente->Serializa(grabar, &s) || s.HayError()) {
                ambiente->Libera();
                return 1;
            }
            // The ambience plays its sounds in its own scenario.
            if (!grabar && ambiente->inicializado && ambiente->escenario != indice) {
                ambiente->Libera();
                s.MarcaError("scenario: the storm ambience names another scenario");
                return 1;
            }
            if (!grabar) {
                // The player's option is applied only after the ambience has been read whole, so
                // the stream stands at the same place whether the effects are on or off.
                if (g_Opciones && !g_Opciones->efectosAtmosfericos) ambiente->Desactiva();
                if (escena) escena->SetAmbienteTormenta(ambiente.get());
            }
        }
    }

    if (!grabar) {
        if (Sector* sector = GetSector())
            for (LineaRoce& l : lineasRoce) sector->rejilla.AddLinea(&l);
        GECargadorDinamico* c = gestor_ ? gestor_->GetCargador() : nullptr;
        // Replays the colour changes in the order they were applied. The substitution goes to the
        // loader before the water is loaded again, and a change listed in cambiosNoAfectanAgua
        // skips that reload. With changes 5 and 9 applied and 9 in the list, the water is reloaded
        // after 5 only. The mesh speeds are handed over after each change.
        for (int32_t i = 0; i < numCambiosAplicados; i++) {
            if (c) c->AplicaSustitucion(indice, uint32_t(cambiosAplicados[i]));
            bool neutro = std::find(cambiosNoAfectanAgua.begin(), cambiosNoAfectanAgua.end(), cambiosAplicados[i]) !=
                          cambiosNoAfectanAgua.end();
            if (escena && !neutro) escena->CargaAgua(true);
            PasaMallasAEscena();
        }
    }
    if (s.HayError() || fallaEscena) return 1;
    return 0;
}

int Escenario::SerializaHuellas(int grabar, StreamGrabacion& s) {
    // The footprints on the scene's ground, oldest slot first: position, angle, colour kind and
    // ticks left. The count stands with or without a scene (0 without); a scene that could not
    // be made passes those read over. Scorch sprites are not kept.
    GEFondoObjetos* fondo = escena && escena->objetosFondo.iniciado ? &escena->objetosFondo : nullptr;
    int32_t n = fondo ? fondo->GetNumHuellas() : 0;
    // Three floats, the angle, the kind and the ticks left make 24 bytes.
    if (!Cuenta(grabar, s, n, 24)) return 1;
    if (!grabar && n > GEFondoObjetos::kMaxHuellas) {
        s.MarcaError("scenario: more footprints than a scene keeps");
        return 1;
    }
    for (int32_t i = 0; i < n; i++) {
        float p[3] = {};
        uint32_t angulo = 0;
        int32_t clase = 0, vida = 0;
        if (grabar) {
            const GEHuellaFondo& h = *fondo->GetHuella(i);
            p[0] = h.pos.x, p[1] = h.pos.y, p[2] = h.pos.z;
            angulo = h.valor, clase = h.clase, vida = h.vida;
        }
        Floats(grabar, s, p, 3);
        s.SerializaUint32(grabar, angulo);
        s.SerializaInt32(grabar, clase);
        s.SerializaInt32(grabar, vida);
        // Saving is done with this footprint; the checks below concern values read back. The
        // accepted kinds are 0, 2, 4 and 6.
        if (grabar) continue;
        if (s.HayError()) return 1;
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]) || clase < 0 || clase > 6 ||
            clase % 2 != 0) {
            s.MarcaError("scenario: a footprint's position or colour kind is not valid");
            return 1;
        }
        // Without a scene the footprint has been read and is simply dropped, which leaves the
        // stream in place for the currents.
        if (fondo && fondo->AddPunto(Vec3{p[0], p[1], p[2]}, angulo, clase, vida)) return 1;
    }
    return s.HayError() ? 1 : 0;
}

// Two bytes for each water polygon, direction and strength, in the sector's global order. Nothing
// marks which polygon they belong to, so the sector must have the same polygons and ground types
// as when it was saved. Without a sector nothing is written or read.
int Escenario::SerializaCorrientes(int grabar, StreamGrabacion& s) {
    Sector* sector = GetSector();
    if (!sector) return s.HayError() ? 1 : 0;
    int32_t n = sector->GetNumPoligonos1() + sector->GetNumPoligonos2();
    for (int32_t i = 0; i < n; i++) {
        PoligonoSuelo& p = *sector->GetPoligonoGlobal(uint32_t(i));
        if (!EsAgua(p)) continue;
        uint8_t dir = 0, fuerza = 0;
        if (grabar) {
            float x, y;
            p.GetCorriente(x, y);
            // Rounded rather than cut, so that the float error of the vector cannot lower a step.
            double a = std::trunc(std::atan2(double(y), double(x)) * 2147483648.0 / kPi);
            double grados = double(int32_t(int64_t(a))) * 180.0 / 2147483648.0;
            dir = uint8_t(int32_t(std::lround(grados * 256.0 / 360.0)) & 0xFF);
            fuerza = uint8_t(int32_t(std::lround(std::sqrt(double(x) * x + double(y) * y) * 16.0)) & 0xFF);
        }
        s.SerializaUint8(grabar, dir);
        s.SerializaUint8(grabar, fuerza);
        if (!grabar) {
            // One step is 360 / 256 = 1.40625 degrees. Step 64 becomes 90 degrees and then 2^30,
            // as a full turn is 2^32. The shift drops the sixteenths, so 16 gives a strength of 1
            // and 24 gives 1 too.
            double grados = double(dir) * 1.40625;
            uint32_t angulo = uint32_t(uint64_t(int64_t(std::trunc(grados * 4294967296.0 / 360.0))));
            p.SetCorriente(fuerza >> 4, angulo);
        }
    }
    return s.HayError() ? 1 : 0;
}

// Loading starts by releasing the manager. The loader and its tile files are then set up before
// the scenarios are read, because each scenario replays its colour changes through that loader.
// Checks and links that need all the scenarios come after the last one.
int GestorEscenarios::Serializa(int grabar, StreamGrabacion& s) {
    if (!grabar) {
        Libera();
        LimpiaCampos();
    }
    s.SerializaUint8(grabar, iniciado);
    if (s.HayError()) return 1;
    if (!iniciado) return 0;
    auto Walk = [&]() -> bool {
        // Taken from the current options, not from the save.
        if (!grabar) framesRetencion = FramesRetencionOpcion();
        // One byte is the least a scenario takes, since one that is not initialised is saved as
        // its iniciado byte alone.
        if (!Cuenta(grabar, s, numEscenarios, 1)) return false;
        if (!Texto(grabar, s, directorio, hayDirectorio)) return false;

        int32_t n = retenidos.GetNumElementos();
        if (!Cuenta(grabar, s, n, 12)) return false;
        if (grabar) {
            for (NodoLista* k = retenidos.GetPrimerNodo(); k; k = retenidos.GetSiguiente(k)) {
                BichoRetenido* r = ListaEnlazada<BichoRetenido*>::GetElemento(k);
                if (SerializaRefBicho(1, r->bicho, &s)) return false;
                s.SerializaInt32(1, r->escenario);
                s.SerializaInt32(1, r->escenarioPortador);
            }
        } else {
            for (int32_t i = 0; i < n; i++) {
                auto* r = new BichoRetenido{};
                // The record joins the list before its fields are read, so a failure further down
                // leaves it owned by the list. Only when it cannot be added is it deleted here.
                if (!retenidos.Add(r)) {
                    delete r;
                    return false;
                }
                if (SerializaRefBicho(0, r->bicho, &s)) return false;
                s.SerializaInt32(0, r->escenario);
                s.SerializaInt32(0, r->escenarioPortador);
            }
        }
        s.SerializaInt32(grabar, modoVisual);

        bool hay = !ficherosDinamicos.empty();
        if (!Presencia(grabar, s, hay)) return false;
        if (hay) {
            if (!grabar) {
                // The product is formed in 64 bits and checked before the table is allocated,
                // because numEscenarios has so far been tested only against one byte each.
                if (int64_t(numEscenarios) * kTamanoNombreDinamico > s.GetRestante()) {
                    s.MarcaError("scenario manager: the tile file names do not fit the save");
                    return false;
                }
                ficherosDinamicos.assign(size_t(numEscenarios) * kTamanoNombreDinamico, 0);
            }
            s.Serializa(grabar, ficherosDinamicos.data(), numEscenarios * kTamanoNombreDinamico);
            for (int32_t i = 0; i < numEscenarios; i++)
                ficherosDinamicos[size_t(i + 1) * kTamanoNombreDinamico - 1] = 0;
        }
        if (!grabar) {
            // Without saved names the table is filled with zeros, so there is a slot for every
            // scenario before the files are registered.
            if (ficherosDinamicos.empty()) ficherosDinamicos.assign(size_t(numEscenarios) * kTamanoNombreDinamico, 0);
            CreaTransformacionesEscenarios(modoVisual);
            CreaCargador();
            for (int32_t i = 0; i < numEscenarios; i++) RegistraFichero(i);
        }

        hay = escenarios != nullptr && numEscenarios > 0;
        if (!Presencia(grabar, s, hay)) return false;
        if (!grabar) escenarios = hay ? std::make_unique<Escenario[]>(size_t(numEscenarios)) : nullptr;
        for (int32_t i = 0; hay && i < numEscenarios; i++)
            if (escenarios[size_t(i)].Serializa(grabar, s)) return false;
        if (!grabar) {
            if (!hay) numEscenarios = 0;
            for (int32_t i = 0; i < numEscenarios; i++) {
                int32_t k = escenarios[size_t(i)].indice;
                // Only initialised scenarios are checked, as the others read no index from the
                // save.
                if (escenarios[size_t(i)].iniciado && (k < 0 || k >= numEscenarios)) {
                    s.MarcaError("scenario manager: a saved scenario index is out of range");
                    return false;
                }
            }
            for (NodoLista* k = retenidos.GetPrimerNodo(); k; k = retenidos.GetSiguiente(k)) {
                BichoRetenido* r = ListaEnlazada<BichoRetenido*>::GetElemento(k);
                for (int32_t e : {r->escenario, r->escenarioPortador})
                    if (e < -1 || e >= numEscenarios) {
                        s.MarcaError("scenario manager: a held scenario index is out of range");
                        return false;
                    }
            }
            CopiaAdicionales();
            // The sectors were read again from their files: their walls take the switches again.
            MarcaMuros();
            visibles.assign(size_t(numEscenarios), EscenarioVisible());
        }
        return !s.HayError();
    };
    // Unlike a single scenario, the manager is released after a failure in either direction, so
    // callers must not go on using its scenarios once this returns 1, even when saving.
    if (Walk()) return 0;
    Libera();
    iniciado = 0;
    return 1;
}
