// Scenario records: clearing, reading key by key and release.
#include "Juego/Mundo/Escenario.h"

#include "EngineGrafico/GEEscena.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mision/FicheroOpcional.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Geometria/RejillaPoligonos.h"
#include "Sonido/AmbienteTormenta.h"
#include "utils/Ayudantes.h"
#include "utils/NodoMsb.h"
#include "utils/Opciones.h"
#include "utils/TextoSinCaso.h"

#include <cmath>
#include <cstring>

namespace {

// Packs the first three elements of the node, each 0 to 255, into one 5-6-5 value by dropping the
// low bits. For example 255, 128, 0 gives 0xF800 | 0x0400 | 0 = 0xFC00. A missing element counts
// as 0, and the masks discard bits above the eighth, so 256 reads as 0. The node itself must not
// be null.
uint32_t Color565(const NodoMsb* n) {
    int32_t c[3] = {};
    for (int i = 0; i < 3; i++) {
        const NodoMsb* e = n->GetElemento(i);
        c[i] = e ? e->GetInt() : 0;
    }
    return (uint32_t(c[0] & 0xF8) << 8) | (uint32_t(c[1] & 0xFC) << 3) | (uint32_t(c[2] & 0xFF) >> 3);
}

// Overwrites just the entries the list supplies, so the defaults set by Limpia survive a missing
// list, a short one or an empty element. Each value keeps its low eight bits.
void Bytes(const NodoMsb* n, uint8_t* destino, int num) {
    if (!n) return;
    for (int i = 0; i < num; i++) {
        const NodoMsb* e = n->GetElemento(i);
        if (e) destino[i] = uint8_t(e->GetInt());
    }
}

// Three flags, any non-zero value set; missing ones stay clear.
void LeeLucesSombra(const NodoMsb* n, uint8_t* destino) {
    if (!n) return;
    for (int i = 0; i < 3; i++) {
        const NodoMsb* e = n->GetElemento(i);
        destino[i] = e && e->GetInt() != 0 ? 1 : 0;
    }
}

// Reads a text through a zeroed buffer of tamano bytes. That size is the buffer's capacity and so
// has to cover the terminator too; the string ends at the first zero. The node must not be null.
std::string Texto(const NodoMsb* n, const char* tag, int32_t tamano, const char* porDefecto = "") {
    std::vector<char> b(size_t(tamano), 0);
    n->GetCadenaTag(tag, b.data(), tamano, porDefecto);
    return std::string(b.data());
}

// A null node leaves out untouched, so callers preset it with the default they want.
void Punto3(const NodoMsb* n, float out[3]) {
    if (n) n->GetVector3(out[0], out[1], out[2]);
}

// Degrees to a binary angle: x 2^32/360 truncated, wrapping.
uint32_t AnguloGrados(double grados) {
    // fmod brings the value within one turn before the integer conversion, so large inputs cannot
    // overflow it. Going through int64_t lets negative angles wrap when cut to 32 bits: 90 gives
    // 0x40000000, and -90 gives -1073741824, which becomes 0xC0000000.
    double v = std::trunc(std::fmod(grados * 4294967296.0 / 360.0, 4294967296.0));
    // NaN is the one value unequal to itself; an infinite input also ends here, since fmod turns
    // it into NaN. Converting it to an integer would be undefined.
    if (!(v == v)) return 0;
    return uint32_t(uint64_t(int64_t(v)));
}

// An absent or empty list, or a count that SetNumVertices refuses, ends the reading before any
// vertex is touched. A null element leaves its vertex as SetNumVertices left it, so later vertices
// keep their positions.
void LeePoligono(const NodoMsb* lista, Poligono2D& p) {
    int32_t n = lista ? lista->GetNumElementos() : 0;
    if (n <= 0 || p.SetNumVertices(n) != 0) return;
    for (int32_t i = 0; i < n; i++) {
        const NodoMsb* e = lista->GetElemento(i);
        if (e) e->GetPunto(p.GetVertices()[i].x, p.GetVertices()[i].y);
    }
}

// Accepts either eight corners, copied in file order, or two opposite corners, which are expanded
// to eight. Another count returns false and leaves caja as it was. The node must not be null.
bool LeeCaja(const NodoMsb* n, std::unique_ptr<Caja3D>& caja) {
    int32_t num = n->GetNumElementos();
    if (num != 2 && num != 8) return false;
    caja = std::make_unique<Caja3D>();
    float p[8][3] = {};
    for (int32_t i = 0; i < num; i++) Punto3(n->GetElemento(i), p[i]);
    if (num == 8) {
        for (int i = 0; i < 8; i++)
            for (int k = 0; k < 3; k++) (*caja)[size_t(i)][size_t(k)] = p[i][k];
        return true;
    }
    // The corner with the larger z becomes h, so corners 0 to 3 form the upper face and 4 to 7
    // repeat the same x and y on the lower one. From (0,0,0) and (10,20,5), h is the second: the
    // upper face is (10,20), (10,0), (0,0), (0,20) at z 5, and the lower one has the same four at
    // z 0. With equal z the second point is taken as h.
    const float* h = p[0][2] > p[1][2] ? p[0] : p[1];
    const float* l = h == p[0] ? p[1] : p[0];
    const float xs[4] = {h[0], h[0], l[0], l[0]}, ys[4] = {h[1], l[1], l[1], h[1]};
    for (int i = 0; i < 8; i++) (*caja)[size_t(i)] = {xs[i % 4], ys[i % 4], i < 4 ? h[2] : l[2]};
    return true;
}

} // namespace

Escenario::Escenario() { Limpia(); }

Escenario::~Escenario() { Destruye(); }

// Puts the record back to its defaults; the constructor, Init and Libera all rely on it, so a new
// field needs its reset here. It leaves gestor_ alone, and also ventanas, vallas and puertas,
// which Libera and Destruye empty themselves. Load depends on these values, because many of its
// keys write a field just when they are present.
void Escenario::Limpia() {
    correspondencia = Correspondencia();
    bloquesEncendidos.clear();
    indice = 0;
    padre = -1;
    std::memset(musica, 0, sizeof musica);
    std::memset(colorVistaAleman, 0, sizeof colorVistaAleman);
    std::memset(colorVistaAlemanFijado, 0, sizeof colorVistaAlemanFijado);
    std::memset(colorVistaAliado, 0, sizeof colorVistaAliado);
    std::memset(colorVistaAliadoFijado, 0, sizeof colorVistaAliadoFijado);
    // These six bytes stay in force for whatever entries COLORBUBBLES does not supply.
    const uint8_t burbujas[6] = {0, 128, 128, 0, 0, 0};
    std::memcpy(colorBurbujas, burbujas, sizeof burbujas);
    colorFondo = 0;
    aguaDeformable = 0;
    escena.reset();
    tipo = TIPO_2D;
    nombre.clear(), ficheroAgua.clear(), paletaAguaNoche.clear();
    ficheroSuperbitmaps.clear(), directorio.clear(), ficheroImagen.clear();
    std::memset(hayTexto, 0, sizeof hayTexto);
    iniciado = 0;
    destinoBuceo = destinoSalidaBuceo = -1;
    zSuperficie = 0;
    zoomBase = 1.0f;
    mallasAgua.clear();
    lineasRoce.clear();
    contornos.clear();
    camaraDefecto = 1;
    sonidoPasosAmplio = 0;
    std::memset(alturaVisionDummys, 0, sizeof alturaVisionDummys);
    const float pasos[4] = {1.0f, 1.25f, 1.5f, 1.75f};
    std::memcpy(pasosZoom, pasos, sizeof pasos);
    std::memset(posDefecto, 0, sizeof posDefecto);
    // The marker in the first coordinate says that no turning position was given; Load overwrites
    // it when the POSGIRO key exists.
    posGiro[0] = kSinPosGiro, posGiro[1] = posGiro[2] = 0;
    limite3D = 1;
    zonasBuceo.clear();
    zonasCamara.clear();
    camaras.clear();
    std::memset(colorSombra, 0, sizeof colorSombra);
    std::memset(colorSombraAlternativo, 0, sizeof colorSombraAlternativo);
    anguloSombra = 160.0f;
    elongSombra = 0.5f;
    numZonasSombra = 0;
    zonasSombra[0] = zonasSombra[1] = -1;
    std::memset(lucesSombra, 0, sizeof lucesSombra);
    modoVisual = MODO_NORMAL;
    paredesFinalMundo = paredesGolpeables = 0;
    frio = nevando = lloviendo = 0;
    primerTickLluvia = -1;
    meteoEnBriefing = 0;
    ambiente.reset();
    adicionales.clear();
    contadorRetencion = retenciones = 0;
    std::memset(estadoGraficos, 0, sizeof estadoGraficos);
    mascaraVolumenes = 0;
    prismaticos = 0;
    curvaAmbienteAgua = 1;
    resonantes.clear();
    modoSuperficie = AGUA_NINGUNA;
    rios.clear();
    limites.reset();
    // The visible mask starts with all 64 bits set and the one for blocks without z-buffer with
    // none, so the lists read for a 3D scenario state just the exceptions.
    bloquesVisibles = ~uint64_t(0);
    bloquesSinZ = 0;
    pendientesMostrar.clear(), pendientesOcultar.clear(), pendientesSinZ.clear();
    puntosInteresantes.clear();
    puntosInteresantes.reserve(8);
    flags = 0;
    cambiosNoAfectanAgua.clear();
    numCambiosAplicados = 0;
    std::memset(cambiosAplicados, 0, sizeof cambiosAplicados);
    fallo = false;
}

// Prepares the record for Load, which returns 1 on a record that was not initialised. A record
// already in use is released first, so its windows, fences and doors are emptied too; a null name
// becomes an empty one.
void Escenario::Init(const char* n) {
    if (iniciado) Libera();
    Limpia();
    nombre = n ? n : "";
    hayTexto[0] = 1;
    iniciado = 1;
}

// Does nothing on a record that is not initialised. Limpia clears iniciado at the end, so a second
// call returns at once.
void Escenario::Libera() {
    if (!iniciado) return;
    ventanas.Vacia();
    vallas.Vacia();
    puertas.Vacia();
    Limpia();
}

// The three containers are emptied again here because Libera returns early on a record that was
// never initialised, or was already released, and would skip them.
void Escenario::Destruye() {
    Libera();
    ventanas.Vacia();
    vallas.Vacia();
    puertas.Vacia();
    puntosInteresantes.clear();
}

// A scenario and its sector share the same index in the world. The result is null without a world
// or with a negative index, so callers have to check it. Limpia leaves the index at 0, hence Load
// assigns it before asking for the sector.
Sector* Escenario::GetSector() const { return g_Mundo && indice >= 0 ? g_Mundo->GetSector(uint32_t(indice)) : nullptr; }

// lucesSombra holds two groups of three flags: the first from LUCES_SOMBRA, the second from
// LUCES_SOMBRA_ALTERNATIVA. enZonas picks the second group, and one set flag in the chosen group
// is enough.
bool Escenario::IsSombraConLuz(bool enZonas) const {
    const uint8_t* grupo = lucesSombra + (enZonas ? 3 : 0);
    return grupo[0] || grupo[1] || grupo[2];
}

// Builds the scene from what Load has already stored: the type, visual mode, directory and file
// names must be set before the call. A 3D scenario gets an empty scene, a 2D one loads its image.
// Returns 0 on success; Load treats the code 2 as a damaged file. After a failure escena still
// holds the new object, so a non-null scene does not prove that the load worked.
int Escenario::CreaEscena() {
    escena = std::make_unique<GEEscena>();
    // The colour transformation stays null in the normal mode or without a manager.
    GETransformacionColor* t = gestor_ && modoVisual != MODO_NORMAL ? gestor_->GetTransformacionModo() : nullptr;
    if (tipo == TIPO_3D) {
        estadoGraficos[GR_CARGADO] = 0;
        estadoGraficos[GR_DESCARGA_PENDIENTE] = 1;
        if (escena->CreaVacia(indice, 5) != 0) return 1;
        escena->SetTransformacionColor(t, false);
        return 0;
    }
    std::string imagen = directorio + ficheroImagen;
    // Without an options object this is true, the same as with dynamic mask loading turned off.
    bool sinMascaras = !(g_Opciones && g_Opciones->cargaDinamicaMasksVol);
    // Each optional name goes in as null unless its hayTexto flag is set: slot 1 is the water
    // file, 2 the night water palette and 3 the superbitmaps. Filling one of the strings without
    // raising its flag therefore has no effect here.
    int r = escena->Carga(imagen.c_str(), indice, hayTexto[1] ? ficheroAgua.c_str() : nullptr,
                          hayTexto[2] ? paletaAguaNoche.c_str() : nullptr,
                          hayTexto[3] ? ficheroSuperbitmaps.c_str() : nullptr,
                          gestor_ ? gestor_->GetCargador() : nullptr, sinMascaras ? 1 : 0);
    if (r != 0) return r;
    escena->SetTransformacionColor(t, curvaAmbienteAgua != 0);
    estadoGraficos[GR_CARGADO] = 1;
    estadoGraficos[GR_DESCARGA_PENDIENTE] = 0;
    return 0;
}

void Escenario::PasaMallasAEscena() {
    // Each named water mesh of a view flows at its speed; a view the scene lacks names nothing.
    if (!escena) return;
    for (const VelocidadAgua& m : mallasAgua)
        if (m.vista >= 0)
            escena->SetPosElementoFondo(unsigned(m.vista), m.malla.c_str(), {m.velocidad[0], m.velocidad[1]});
}

// Fills a record prepared by Init from its node. Some keys, such as NOCTURNO, SUPERBITMAPS, the
// view colours and ELONGSOMBRA, come from especial, which falls back to nodo when null. Most
// failures are noted in fallo and still return 0; 1 means a damaged scene or a record not
// initialised. The lists are appended to, so a second Load needs a new Init first, or zones and
// cameras would appear twice.
int Escenario::Load(GestorEscenarios* gestor, const NodoMsb* nodo, const char* dir, int32_t ind,
                    const NodoMsb* especial) {
    gestor_ = gestor;
    fallo = false;
    if (!nodo) return iniciado ? 0 : 1;
    if (!especial) especial = nodo;
    indice = ind;
    directorio = dir ? dir : "";
    hayTexto[4] = 1;
    Sector* sector = GetSector();
    // Turns a scenario name into its index; without a manager each name gives -1.
    auto Escenario_ = [gestor](const std::string& n) { return gestor ? gestor->FindEscenario(n.c_str()) : -1; };
    // A scene file that is there but cannot be used fails the mission; a missing one leaves a black map.
    bool escenaDanada = false;

    // Everything up to the 3D limits; false at a failure, after which the reading goes on at the
    // friction lines.
    auto Cuerpo = [&]() -> bool {
        zoomBase = nodo->GetFloatTag("ZOOM_BASE", 1.0f);
        // These heights apply when a key is absent, replacing the zeros that Limpia left.
        const float alturas[4] = {5000, 6000, 7000, 8000};
        const char* claves[4] = {"ALTURA_VISION_DUMMYS_0", "ALTURA_VISION_DUMMYS_1", "ALTURA_VISION_DUMMYS_2",
                                 "ALTURA_VISION_DUMMYS_3"};
        for (int i = 0; i < 4; i++) alturaVisionDummys[i] = nodo->GetFloatTag(claves[i], alturas[i]);

        bool nocturno = especial->GetBoolTag("NOCTURNO", false);
        bool sepia = nodo->GetBoolTag("VIRADO_SEPIA", false);
        bool colorize = nodo->GetBoolTag("COLORIZE", false);
        frio = nodo->GetBoolTag("FRIO", false);
        nevando = nodo->GetBoolTag("NEVANDO", false);
        lloviendo = nodo->GetBoolTag("LLOVIENDO", false);
        aguaDeformable = nodo->GetBoolTag("DEFORMABLE_AGUA", false);
        prismaticos = nodo->GetBoolTag("SEPUEDEMIRARCONPRISMATICOS", false);
        paredesFinalMundo = nodo->GetBoolTag("PAREDESSOLIDAS_FINALMUNDO", false);
        paredesGolpeables = nodo->GetBoolTag("PAREDESSOLIDAS_GOLPEABLES", false);
        curvaAmbienteAgua = nodo->GetBoolTag("APLICAR_CURVA_AMBIENTE_AGUA", true);
        meteoEnBriefing = nodo->GetBoolTag("METEOROLOGIA_EN_BRIEFING", false);
        primerTickLluvia = nodo->GetIntTag("PRIMER_TICK_LLUVIA", -1);

        std::string padreNombre = Texto(nodo, "ESCENARIO_PADRE_VISUALIZABLE", 32);
        // An empty name is not looked up; it means that there is no parent.
        padre = padreNombre.empty() ? -1 : Escenario_(padreNombre);

        // The manager's mode is adopted only if this scenario carries the matching flag. With the
        // manager in sepia and no VIRADO_SEPIA here, the mode stays normal and CreaEscena passes
        // no colour transformation. This has to be settled before the scene is created.
        int32_t m = gestor ? gestor->GetModoVisual() : MODO_NORMAL;
        modoVisual = MODO_NORMAL;
        if (nocturno && m == MODO_NOCHE) modoVisual = MODO_NOCHE;
        if (sepia && m == MODO_SEPIA) modoVisual = MODO_SEPIA;
        if (colorize && m == MODO_COLORIZE) modoVisual = MODO_COLORIZE;

        // ZSUPERFICIE wins over ZSUPERFICIESOBRESECTOR when both exist. With neither, the surface
        // is put at the sector's highest z as an absolute height, or at 0 without a sector.
        if (nodo->FindTag("ZSUPERFICIE")) {
            zSuperficie = nodo->GetFloatTag("ZSUPERFICIE", 0);
            modoSuperficie = AGUA_ABSOLUTA;
        } else if (nodo->FindTag("ZSUPERFICIESOBRESECTOR")) {
            zSuperficie = nodo->GetFloatTag("ZSUPERFICIESOBRESECTOR", 0);
            modoSuperficie = AGUA_SOBRE_SUELO;
        } else {
            zSuperficie = sector ? sector->maxZ : 0;
            modoSuperficie = AGUA_ABSOLUTA;
        }

        // The comparison is case-sensitive, and a text other than 2D or 3D, a missing one
        // included, ends the main reading as a failure before a scene exists.
        std::string t = Texto(nodo, "TIPO", 256);
        if (t == "2D") {
            tipo = TIPO_2D;
        } else if (t == "3D") {
            tipo = TIPO_3D;
            // Bit 0 is set for 3D scenarios unless NO_MIRAR_CON_CAMARA_SUBJETIVA takes it away
            // again; 2D ones never set it here.
            flags |= 1;
            if (nodo->GetBoolTag("NO_MIRAR_CON_CAMARA_SUBJETIVA", false)) flags &= ~1u;
        } else {
            return false;
        }

        // A night scenario without a night image falls back to the day one; the water below
        // follows the same rule.
        std::string imagen = nocturno ? Texto(nodo, "FICHERO_NOCHE", 260) : std::string();
        if (imagen.empty()) imagen = Texto(nodo, "FICHERO", 260);
        // The image name is stored without its directory, which CreaEscena puts in front. The
        // water and superbitmap names are stored with it, so prefixing those again would break
        // their paths.
        ficheroImagen = imagen;
        hayTexto[5] = 1;
        std::string agua;
        if (nocturno) {
            agua = Texto(nodo, "AGUA_NOCHE", 260);
            paletaAguaNoche = Texto(nodo, "PALETA_NOCHE_AGUA", 260);
            hayTexto[2] = 1;
        }
        if (agua.empty()) agua = Texto(nodo, "AGUA", 260);
        if (!agua.empty()) ficheroAgua = directorio + agua, hayTexto[1] = 1;
        if (!ficheroImagen.empty()) CompruebaFicheroOpcional("FICHERO", (directorio + ficheroImagen).c_str());
        if (!agua.empty()) CompruebaFicheroOpcional("AGUA", ficheroAgua.c_str());
        std::string sb = Texto(especial, "SUPERBITMAPS", 260);
        if (!sb.empty()) ficheroSuperbitmaps = directorio + sb, hayTexto[3] = 1;

        if (nodo->FindTag("POSGIRO")) Punto3(nodo->FindTag("POSGIRO"), posGiro);
        if (nodo->FindTag("XYZDEFECTO")) Punto3(nodo->FindTag("XYZDEFECTO"), posDefecto);
        camaraDefecto = nodo->GetIntTag("CAMARADEFECTO", 1);
        sonidoPasosAmplio = nodo->GetBoolTag("SONIDOPASOSAMPLIO", false);

        // The names, type and visual mode above feed this call, so it cannot move up. Code 2 marks
        // the scene as damaged and makes Load return 1; other codes just end the main reading, and
        // Load goes on to the friction lines.
        if (int r = CreaEscena(); r != 0) {
            escenaDanada = r == 2;
            return false;
        }

        if (const NodoMsb* c = nodo->FindTag("COLOR_FONDO")) colorFondo = Color565(c);
        const char* alemanes[3] = {"COLORVISTAALEMANCERCA", "COLORVISTAALEMANLEJOS", "COLORVISTAALEMANRANGOFOCO"};
        const char* aliados[3] = {"COLORVISTAALIADOCERCA", "COLORVISTAALIADOLEJOS", "COLORVISTAALIADORANGOFOCO"};
        // The Fijado flags record that a colour was given, which the value alone cannot tell, as
        // black is 0 both when chosen and when absent.
        for (int i = 0; i < 3; i++) {
            if (const NodoMsb* c = especial->FindTag(alemanes[i]))
                colorVistaAleman[i] = Color565(c), colorVistaAlemanFijado[i] = 1;
            if (const NodoMsb* c = especial->FindTag(aliados[i]))
                colorVistaAliado[i] = Color565(c), colorVistaAliadoFijado[i] = 1;
        }

        // Case is ignored here, unlike TIPO. A missing or unknown text keeps the 1 set by Limpia,
        // the same as CASA.
        std::string lim = Texto(nodo, "LIMITE3D", 256);
        if (IgualTextoSinCaso(lim.c_str(), "CASA"))
            limite3D = 1;
        else if (IgualTextoSinCaso(lim.c_str(), "NINGUNO"))
            limite3D = 0;
        // One inclination for all the presets of CAMARAS, which give just a zoom each; the entries
        // of CAMARASINC carry their own.
        float inclinacion = nodo->GetFloatTag("INCLINACION", 40.0f);

        if (const NodoMsb* l = nodo->FindTag("ZONASBUCEO")) {
            for (int32_t i = 0; i < l->GetNumElementos(); i++) {
                const NodoMsb* e = l->GetElemento(i);
                if (!e) continue;
                ZonaBuceo z;
                std::string zona = Texto(e, "ZONA", 256);
                // An unknown zone is stored as -1 and the entry is still added, whereas an unknown
                // shadow zone below counts as a failure.
                z.zona = sector ? sector->FindZona(zona.c_str()) : -1;
                z.escenario = indice;
                z.destino = Escenario_(Texto(e, "DESTINO", 256));
                zonasBuceo.push_back(z);
            }
        }

        if (const NodoMsb* l = nodo->FindTag("ZONAS_SOMBRA_ALTERNATIVA")) {
            int32_t n = l->GetNumElementos();
            // A list longer than kMaxZonasSombra is skipped whole, without a failure. Since
            // numZonasSombra is incremented and not assigned, the bound holds only because Limpia
            // started it at 0.
            if (n <= kMaxZonasSombra) {
                for (int32_t i = 0; i < n; i++) {
                    char z[256] = {};
                    if (const NodoMsb* e = l->GetElemento(i)) e->CopyCadena(z, sizeof z);
                    int32_t k = sector ? sector->FindZona(z) : -1;
                    if (k < 0) {
                        // The failure does not leave at once: the cameras are still read, and the
                        // return comes after the contours.
                        fallo = true;
                        break;
                    }
                    zonasSombra[numZonasSombra++] = k;
                }
            }
        }

        if (const NodoMsb* l = nodo->FindTag("ZONAS_CAMARA_AUTOMATICA")) {
            for (int32_t i = 0; i < l->GetNumElementos(); i++) {
                const NodoMsb* e = l->GetElemento(i);
                if (!e) continue;
                ZonaCamaraAutomatica z;
                z.escenario = indice;
                std::string zona = Texto(e, "ZONA", 64);
                z.zona = sector ? sector->FindZona(zona.c_str()) : -1;
                // The other keys are read just for a zone that was found, yet the entry is added
                // either way, with zona at -1 when it was not.
                if (z.zona >= 0) {
                    std::string tt = Texto(e, "TIPO", 16);
                    z.travelling = IgualTextoSinCaso(tt.c_str(), "TRAVELLING") ? 1 : 0;
                    z.zoom = e->GetFloatTag("ZOOM", 1.0f);
                    z.giro = e->GetFloatTag("GIRO", 0.0f);
                    z.inclinacion = e->GetFloatTag("INC", 40.0f);
                    // A travelling zone reads no position; its pos keeps the initial value.
                    if (!z.travelling) e->GetVector3Tag("POS", z.pos[0], z.pos[1], z.pos[2], 0, 0, 0);
                }
                zonasCamara.push_back(z);
            }
        }

        if (const NodoMsb* l = nodo->FindTag("CAMARAS"))
            for (int32_t i = 0; i < l->GetNumElementos(); i++)
                if (const NodoMsb* e = l->GetElemento(i)) camaras.push_back({e->GetFloat(), inclinacion});
        // CAMARASINC replaces whatever CAMARAS gave, hence the clear. A missing element here still
        // adds a default preset, while in CAMARAS it is skipped.
        if (const NodoMsb* l = nodo->FindTag("CAMARASINC")) {
            camaras.clear();
            for (int32_t i = 0; i < l->GetNumElementos(); i++) {
                PresetCamara c;
                if (const NodoMsb* e = l->GetElemento(i)) e->GetPunto(c.zoom, c.inclinacion);
                camaras.push_back(c);
            }
        }

        if (const NodoMsb* l = nodo->FindTag("SPEEDAGUA")) {
            for (int32_t i = 0; i < l->GetNumElementos(); i++) {
                const NodoMsb* e = l->GetElemento(i);
                if (!e) continue;
                VelocidadAgua v;
                // After a failure, from here or from the shadow zones, the remaining entries are
                // still added with their speed, but without reading their mesh name or view.
                if (!fallo) {
                    if (e->FindTag("MALLA"))
                        v.malla = Texto(e, "MALLA", 260);
                    else
                        v.malla = "Desconocido", fallo = true;
                    if (e->FindTag("VISTA"))
                        v.vista = e->GetIntTag("VISTA", 0);
                    else
                        fallo = true;
                }
                e->GetPuntoTag("SPEED", v.velocidad[0], v.velocidad[1], 0, 0);
                mallasAgua.push_back(std::move(v));
            }
        }

        if (const NodoMsb* l = nodo->FindTag("CONTORNOS")) {
            for (int32_t i = 0; i < l->GetNumElementos(); i++) {
                const NodoMsb* e = l->GetElemento(i);
                if (!e) continue;
                ContornoVista c;
                if (!fallo) {
                    if (e->FindTag("VISTA"))
                        c.vista = e->GetIntTag("VISTA", 0);
                    else
                        fallo = true;
                }
                // The polygon is created even after a failure or without a POLY key, so each
                // stored contour owns one, possibly left unfilled.
                c.poligono = std::make_unique<Poligono2D>();
                LeePoligono(e->FindTag("POLY"), *c.poligono);
                contornos.push_back(std::move(c));
            }
        }
        // Failures gathered since the shadow zones end the reading here. PasaMallasAEscena is then
        // not reached, so no incomplete mesh entry gets to the scene.
        if (fallo) return false;

        if (const NodoMsb* l = nodo->FindTag("ADICIONALES")) {
            // The list is sized once and filled by position, so entry i matches element i of the
            // file; a missing element leaves a default entry in its place. A negative count is
            // treated as empty.
            adicionales.resize(size_t(std::max(l->GetNumElementos(), 0)));
            for (int32_t i = 0; i < l->GetNumElementos() && !fallo; i++)
                if (const NodoMsb* e = l->GetElemento(i))
                    if (LeeAdicional(e, adicionales[size_t(i)]) != 0) fallo = true;
            if (fallo) return false;
        }
        if (const NodoMsb* l = nodo->FindTag("IDS_CAMBIOS_YUV_NO_AFECTAN_AGUA"))
            for (int32_t i = 0; i < l->GetNumElementos(); i++)
                if (const NodoMsb* e = l->GetElemento(i)) cambiosNoAfectanAgua.push_back(e->GetInt());
        std::string d = Texto(nodo, "DESTINOBUCEO", 260);
        if (!d.empty()) destinoBuceo = Escenario_(d);
        d = Texto(nodo, "DESTINOSALIDABUCEO", 260);
        if (!d.empty()) destinoSalidaBuceo = Escenario_(d);
        Bytes(nodo->FindTag("COLORBUBBLES"), colorBurbujas, 6);
        Bytes(nodo->FindTag("COLORSOMBRA"), colorSombra, 3);
        Bytes(nodo->FindTag("COLORSOMBRAALTERNATIVO"), colorSombraAlternativo, 3);
        LeeLucesSombra(nodo->FindTag("LUCES_SOMBRA"), lucesSombra);
        LeeLucesSombra(nodo->FindTag("LUCES_SOMBRA_ALTERNATIVA"), lucesSombra + 3);
        anguloSombra = nodo->GetFloatTag("ANGULOSOMBRA", 160.0f);
        elongSombra = especial->GetFloatTag("ELONGSOMBRA", 0.5f);
        if (const NodoMsb* l = nodo->FindTag("ESCENARIOS_RESONANTES"))
            for (int32_t i = 0; i < l->GetNumElementos(); i++) {
                char n[32] = {};
                if (const NodoMsb* e = l->GetElemento(i)) e->GetNombre(n);
                // Just the name is kept and the index stays at -1; unlike the diving destinations,
                // no lookup is made here.
                resonantes.push_back({-1, n});
            }
        nodo->GetCadenaTag("MUSICA", musica, sizeof musica, "");
        if (const NodoMsb* l = nodo->FindTag("RIVER_LINES"))
            for (int32_t i = 0; i < l->GetNumElementos(); i++) {
                LineaRio r;
                const NodoMsb* e = l->GetElemento(i);
                // A missing element or one without POINTS still adds an empty river line, so the
                // lines keep the file's numbering.
                const NodoMsb* pts = e ? e->FindTag("POINTS") : nullptr;
                for (int32_t k = 0; pts && k < pts->GetNumElementos(); k++) {
                    std::array<float, 3> q{};
                    Punto3(pts->GetElemento(k), q.data());
                    r.puntos.push_back(q);
                }
                rios.push_back(std::move(r));
            }
        if (const NodoMsb* c = nodo->FindTag("CORRIENTES")) {
            if (const NodoMsb* zs = c->FindTag("ZONAS"))
                for (int32_t i = 0; i < zs->GetNumElementos(); i++) {
                    const NodoMsb* e = zs->GetElemento(i);
                    // CORRIENTE is a pair: a class word, then a node with its parameters. Entries
                    // lacking either half, or of a class other than DESDE_PUNTO, are skipped
                    // without a failure.
                    const NodoMsb* cor = e ? e->FindTag("CORRIENTE") : nullptr;
                    const NodoMsb* k = cor ? cor->GetElemento(0) : nullptr;
                    const NodoMsb* r = cor ? cor->GetElemento(1) : nullptr;
                    if (!k || !r) continue;
                    char clase[50] = {};
                    k->CopyCadena(clase, sizeof clase);
                    if (std::strcmp(clase, "DESDE_PUNTO") != 0) continue;
                    float xyz[3] = {};
                    r->GetVector3Tag("XYZ", xyz[0], xyz[1], xyz[2], 0, 0, 0);
                    SetCorrienteDesdePunto(Texto(e, "ZONA", 256).c_str(), xyz, r->GetFloatTag("VEL", 0));
                }
            if (const NodoMsb* ls = c->FindTag("LINEAS")) SetCorrientesLineas(ls);
        }
        // Needs both the scene made by CreaEscena and the SPEEDAGUA list read after it, so it
        // cannot join the scene's creation.
        PasaMallasAEscena();
        // The scene was created before COLOR_FONDO was read, so the colour has to be handed over
        // now.
        if (escena) escena->colorFondo = int32_t(colorFondo);
        if (const NodoMsb* l = nodo->FindTag("PUNTOS_INTERESANTES"))
            for (int32_t i = 0; i < l->GetNumElementos(); i++) {
                const NodoMsb* e = l->GetElemento(i);
                if (!e) continue;
                PosMundo p;
                e->GetVector3Tag("XYZ", p.x, p.y, p.z, 0, 0, 0);
                // ESC names the scenario the point belongs to, which may be another than this one,
                // so the polygon is sought in that scenario's sector. A point with no world,
                // sector or polygon under it is dropped, so the stored ones have a non-null
                // polygon.
                int32_t k = Escenario_(Texto(e, "ESC", 32));
                Sector* s = g_Mundo && k >= 0 ? g_Mundo->GetSector(uint32_t(k)) : nullptr;
                p.poligono = s ? s->FindPoligonoZ(p.x, p.y, p.z) : nullptr;
                if (p.poligono) puntosInteresantes.push_back(p);
            }
        if (tipo == TIPO_3D) {
            // Bad limits leave before the block lists are applied. Without the key, a 3D scenario
            // still gets a controller whose pivot tends to the turning position, so after a
            // successful reading limites is not null in 3D.
            if (const NodoMsb* l = nodo->FindTag("CONTROLADOR_LIMITES_3D")) {
                if (LeeLimites(l) != 0) return false;
            } else {
                limites = std::make_unique<ControladorLimites3D>();
                limites->pivote = std::make_unique<PivoteCamara3D>();
                limites->pivote->tipo = PivoteCamara3D::TIENDE_A_POSGIRO;
            }
            if (const NodoMsb* l = nodo->FindTag("DESACTIVA_BLOQUES"))
                for (int32_t i = 0; i < l->GetNumElementos(); i++) {
                    char n[32] = {};
                    if (const NodoMsb* e = l->GetElemento(i)) e->GetNombre(n);
                    OcultaBloque(n);
                }
            if (const NodoMsb* l = nodo->FindTag("BLOQUES_SIN_ZBUFFER"))
                for (int32_t i = 0; i < l->GetNumElementos(); i++) {
                    char n[32] = {};
                    if (const NodoMsb* e = l->GetElemento(i)) e->GetNombre(n);
                    BloqueSinZBuffer(n);
                }
        }
        return true;
    };
    // What was read before the failure stays in the record; just the limits are dropped, because
    // LeeLimites may have left them half filled.
    if (!Cuerpo()) {
        fallo = true;
        limites.reset();
    }
    // A damaged scene stops here, before any friction line enters the sector's grid.
    if (escenaDanada) return 1;

    LeeLineasRoce(nodo->FindTag("LINEAS_DE_ROCE"));
    LeeCorrespondencia(nodo->FindTag("CORRESPONDENCIA"));
    if (const NodoMsb* l = especial->FindTag("DESTROZOS_INICIALES"))
        for (int32_t i = 0; i < l->GetNumElementos(); i++) {
            char n[32] = {};
            if (const NodoMsb* e = l->GetElemento(i)) e->GetNombre(n);
            SetBloqueEncendido(FindObjetoEscena(n), true);
        }
    return iniciado ? 0 : 1;
}

void Escenario::LeeLineasRoce(const NodoMsb* l) {
    // Without the key the previous lines stay. A missing element still produces a line, with both
    // ends at the origin and both turns allowed, so the numbering follows the file.
    if (!l) return;
    int32_t n = std::max(l->GetNumElementos(), 0);
    // Grid cells point at the lines: the array is sized once and never moves afterwards.
    lineasRoce.assign(size_t(n), LineaRoce());
    Sector* sector = GetSector();
    for (int32_t i = 0; i < n; i++) {
        const NodoMsb* e = l->GetElemento(i);
        float a[3] = {}, b[3] = {};
        char giro[20] = {};
        if (e) {
            e->GetVector3Tag("POS0", a[0], a[1], a[2], 0, 0, 0);
            e->GetVector3Tag("POS1", b[0], b[1], b[2], 0, 0, 0);
            e->GetCadenaTag("GIRO_PERMITIDO", giro, sizeof giro, "");
        }
        // CLOCK and ANTICLOCK must match exactly, case included; an empty or different text allows
        // both turns.
        int32_t g = std::strcmp(giro, "CLOCK") == 0       ? LineaRoce::GIRO_HORARIO
                    : std::strcmp(giro, "ANTICLOCK") == 0 ? LineaRoce::GIRO_ANTIHORARIO
                                                          : LineaRoce::GIRO_AMBOS;
        lineasRoce[size_t(i)].Init(a, b, g, indice);
        // The grid receives the address of the stored element and not of a local copy, so it is
        // added after its place in the array is final.
        if (sector) sector->rejilla.AddLinea(&lineasRoce[size_t(i)]);
    }
}

// Starts from a default correspondence, so a scenario without the key loses an earlier one. A TIPO
// other than SINCRONA or PUNTUAL, a missing one included, is read as a box. Points that are absent
// keep the defaults of Correspondencia.
void Escenario::LeeCorrespondencia(const NodoMsb* n) {
    correspondencia = Correspondencia();
    if (!n) return;
    std::string t = Texto(n, "TIPO", 31);
    Correspondencia& c = correspondencia;
    if (t == "SINCRONA") {
        c.tipo = Correspondencia::SINCRONA;
    } else if (t == "PUNTUAL") {
        c.tipo = Correspondencia::PUNTUAL;
        Punto3(n->FindTag("PUNTO"), c.p0);
    } else {
        c.tipo = Correspondencia::CAJA;
        Punto3(n->FindTag("PUNTO_0_INTERIOR"), c.p0);
        Punto3(n->FindTag("PUNTO_1_INTERIOR"), c.p1);
        Punto3(n->FindTag("PUNTO_EXTERIOR"), c.e);
        Punto3(n->FindTag("VECTOR_DIRECCION"), c.d);
        Punto3(n->FindTag("VECTOR_DIMENSION"), c.s);
    }
}

int Escenario::LeeAdicional(const NodoMsb* n, EscenarioAdicional& a) {
    // The restriction lives on the heap and is owned by this entry. An EnlaceEscenarios keeps a
    // bare pointer to the one it is given, so the entry must outlive the link.
    a.restriccion = std::make_unique<RestriccionVista>();
    RestriccionVista& r = *a.restriccion;
    std::string e = Texto(n, "ESCENARIO", 260);
    // A name that is not found gives -1; an empty one leaves the field at its initial value.
    if (!e.empty()) a.escenario = gestor_ ? gestor_->FindEscenario(e.c_str()) : -1;
    if (const NodoMsb* l = n->FindTag("ANGULOS_VISIBLE")) {
        r.angulosFijados = 1;
        const NodoMsb* g0 = l->GetElemento(0);
        const NodoMsb* g1 = l->GetElemento(1);
        // The angles are stored as binary angles, where a full turn is 2^32: limits of 90 and 270
        // degrees become 0x40000000 and 0xC0000000. A missing limit counts as 0 degrees.
        r.angulo0 = AnguloGrados(g0 ? g0->GetFloat() : 0);
        r.angulo1 = AnguloGrados(g1 ? g1->GetFloat() : 0);
    }
    int32_t puntos = 0;
    if (const NodoMsb* l = n->FindTag("ZONASELECCION"))
        for (int32_t i = 0; i < l->GetNumElementos(); i++) {
            const NodoMsb* z = l->GetElemento(i);
            // A zone without VISTA belongs to view 0, while a missing element gives -1 and is
            // skipped, as are views outside 0 to 3, the bounds of zonas.
            int32_t v = z ? z->GetIntTag("VISTA", 0) : -1;
            if (v < 0 || v > 3) continue;
            r.zonas[v] = std::make_unique<Poligono2D>();
            LeePoligono(z->FindTag("POLY"), *r.zonas[v]);
            puntos += r.zonas[v]->GetNumVertices();
        }
    if (const NodoMsb* l = n->FindTag("RECTA_SEPARADORA")) {
        r.rectaFijada = 1;
        for (int i = 0; i < 2; i++)
            if (const NodoMsb* p = l->GetElemento(i)) p->GetPunto(r.recta[i][0], r.recta[i][1]);
    }
    // The zone may decide visibility only if at least one vertex was read. With the key set but no
    // vertices the flag stays off, which is why this follows the zones.
    if (n->GetIntTag("ZONA_SELECCION_DETERMINA_VISIBILIDAD", 0) != 0 && puntos > 0) r.zonaDecide = 1;
    if (const NodoMsb* l = n->FindTag("RANGO_ZETAS")) {
        r.rangoFijado = 1;
        l->GetPunto(r.zMin, r.zMax);
    }
    return 0;
}

// Reads the camera limits of a 3D scenario and returns 1 when they are incomplete. Without
// USA_STANDARD the node must have PIVOTADO3D, and also CAJA_LIMITE_3D unless the pivot is a
// polyline. On failure the object is left partly filled, and Load discards it.
int Escenario::LeeLimites(const NodoMsb* n) {
    limites = std::make_unique<ControladorLimites3D>();
    ControladorLimites3D& c = *limites;
    c.estandar = n->GetBoolTag("USA_STANDARD", false) ? 1 : 0;
    c.pivote = std::make_unique<PivoteCamara3D>();
    PivoteCamara3D& p = *c.pivote;
    if (const NodoMsb* pv = n->FindTag("PIVOTADO3D")) {
        std::string t = Texto(pv, "TIPO", 32);
        if (IgualTextoSinCaso(t.c_str(), "TIENDE_A_POSGIRO")) {
            p.tipo = PivoteCamara3D::TIENDE_A_POSGIRO;
            int niveles = GetNumNivelesZoom();
            // The pivot takes the factor of the last zoom level, index niveles - 1; without levels
            // it uses 1 and avoids the index -1.
            p.valor = niveles > 0 ? GetFactorZoom(niveles - 1) : 1.0f;
        } else if (IgualTextoSinCaso(t.c_str(), "LIMITE_CIRCULAR")) {
            p.tipo = PivoteCamara3D::LIMITE_CIRCULAR;
            p.valor = pv->GetFloatTag("RADIO", 1.0f);
        } else if (IgualTextoSinCaso(t.c_str(), "POLILINEA")) {
            const NodoMsb* l = pv->FindTag("PUNTOS");
            // A polyline needs at least two points to form a segment. With fewer, the type is not
            // changed to POLILINEA, so the box check below still applies.
            if (l && l->GetNumElementos() >= 2) {
                p.tipo = PivoteCamara3D::POLILINEA;
                for (int32_t i = 0; i < l->GetNumElementos(); i++) {
                    std::array<float, 3> q{};
                    Punto3(l->GetElemento(i), q.data());
                    p.puntos.push_back(q);
                }
            }
        }
    } else {
        // Without a pivot node the standard limits are the one accepted case, and they use the
        // pivot that tends to the turning position.
        if (!c.estandar) return 1;
        p.tipo = PivoteCamara3D::TIENDE_A_POSGIRO;
    }
    if (const NodoMsb* b = n->FindTag("CAJA_LIMITE_3D"))
        LeeCaja(b, c.limite);
    else if (!c.estandar && p.tipo != PivoteCamara3D::POLILINEA)
        return 1;
    // The box for the maximum zoom is optional in every case: its absence is no failure and leaves
    // the pointer as the controller was created.
    if (const NodoMsb* b = n->FindTag("CAJA_ZOOM_MAXIMO_3D")) LeeCaja(b, c.zoomMaximo);
    return 0;
}
