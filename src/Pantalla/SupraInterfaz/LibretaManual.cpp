// The objectives page built from the running mission and the objective notebook: its map, its
// pointer and the viewers turned to the objective.
#include "Pantalla/SupraInterfaz/VentanaManual.h"

#include "EngineGrafico/GEProyeccion.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "utils/DocumentoMsb.h"
#include "utils/Fichero.h"
#include "utils/GestorFicheros.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/TablaCadenas.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Builds the objectives page from the mission's notebook document, and shows the map and the views
// that belong to a chosen objective. CargaObjetivos reads the titles, map factors and objective
// groups into page elements. TomaObjetivo copies one objective's data into the window, and
// ActivaLibreta then uses those members to open the explanatory page or the map and to aim the
// viewers. OrientaVisorLibreta changes the camera stored in a request, which the map direction and
// rotation are derived from.
const char* const kExterior = "EXTERIOR";

// Accepts a name that can stand as a single path component. Separators, a colon or ".." are
// refused because the callers join these names into paths under DATA\MISIONES: "M01" passes,
// "..\M01" does not.
bool NombreSimple(const std::string& n) {
    return !n.empty() && n.find_first_of("\\/:") == std::string::npos && n.find("..") == std::string::npos;
}

std::string Cadena(const NodoMsb& n, const char* tag, int32_t max) {
    // One byte more than max leaves room for the terminator, and the zero fill keeps the text
    // terminated. A tag that is absent yields the empty default.
    std::vector<char> b(size_t(max) + 1, 0);
    n.GetCadenaTag(tag, b.data(), max + 1, "");
    return b.data();
}

// A viewer request or target: valid only with a scenario.
void LeePeticion(const NodoMsb* n, PeticionVisor& p, const ServiciosManual* s) {
    // Reset before the test, so a missing node or a node without ESCENARIO leaves a default
    // request and no values from an earlier one.
    p = PeticionVisor();
    if (!n || !n->FindTag("ESCENARIO")) return;
    p.escenario = Cadena(*n, "ESCENARIO", 31);
    p.indiceEscenario = s ? s->FindEscenario(p.escenario.c_str()) : -1;
    n->GetVector3Tag("POS", p.pos[0], p.pos[1], p.pos[2], 0, 0, 0);
    p.camara = n->GetIntTag("CAMARA", -1);
    p.inclinacion = n->GetFloatTag("INCLINACION", 40.0f);
    p.giro = n->GetFloatTag("GIRO", 0.0f);
    p.zoom = n->GetFloatTag("ZOOM", 1.0f);
    // Valid means that a scenario was named, not that it was found: without services the index is
    // -1 and the request still counts as valid.
    p.valida = true;
}

} // namespace

bool VentanaManual::TieneExplicacion() const { return !paginaExplicativa_.empty(); }

// Copies the objective's data instead of keeping a pointer to the element, because PreparaMapa
// clears a page's elements and may destroy it.
void VentanaManual::TomaObjetivo(const ElementoObjetivo& e) {
    visorPrincipal_ = e.visorPrincipal;
    visorSecundario_ = e.visorSecundario;
    std::copy(e.puntoMapa, e.puntoMapa + 3, puntoMapa_);
    destino_ = e.destino;
    paginaExplicativa_ = e.paginaExplicativa;
}

// Loads the objective texts in two steps: the notebook document tells whether the mission has its
// own texts, and only then is the text file opened. Each path returns 0, so a missing file or
// service is not reported as an error.
int VentanaManual::LoadTextosObjetivos(const char* directorio, const char* nombre) {
    if (!directorio || !nombre || !NombreSimple(directorio) || !NombreSimple(nombre) || !servicios) return 0;
    const char* fichero = servicios->GetFicheroLibreta();
    if (!fichero || !NombreSimple(fichero) || !g_ParserMsb) return 0;
    std::string ruta = std::string("DATA\\MISIONES\\") + directorio + "\\" + fichero;
    DocumentoMsb* doc = g_ParserMsb->LoadFichero(ruta.c_str(), nullptr);
    if (!doc) return 0;
    // The answer is copied into a bool because the document is freed on the next line.
    bool especificos = doc->GetRaiz() && doc->GetRaiz()->GetIntTag("TIENE_TEXTOS_ESPECIFICOS", 0) != 0;
    g_ParserMsb->FreeDocumento(doc);
    if (!especificos || !g_GestorFicheros) return 0;
    std::string textos = std::string("DATA\\MISIONES\\") + directorio + "\\" + nombre + "_Objetivos.txt";
    if (Fichero* f = g_GestorFicheros->Open(textos.c_str(), 0)) {
        LeeTextos(*f);
        delete f;
    }
    return 0;
}

void VentanaManual::CargaObjetivos(PaginaManual& pagina) {
    if (!servicios || !servicios->HayPartida() || !g_ParserMsb) return;
    const char* fichero = servicios->GetFicheroLibreta();
    const char* dir = servicios->GetDirectorioMision();
    if (!fichero || !dir || !NombreSimple(fichero) || !NombreSimple(dir)) return;
    std::string ruta = std::string("DATA\\MISIONES\\") + dir + "\\" + fichero;
    DocumentoMsb* doc = g_ParserMsb->LoadFichero(ruta.c_str(), nullptr);
    if (!doc) return;
    if (const NodoMsb* raiz = doc->GetRaiz()) {
        tituloMision_ = Cadena(*raiz, "NOMBRE_MISION", 32);
        if (const NodoMsb* libreta = raiz->FindTag("LIBRETA")) {
            // Stops at four entries, one per map direction, however many the notebook lists.
            for (int32_t i = 0; i < 4 && i < libreta->GetNumElementos(); ++i) {
                const NodoMsb* n = libreta->GetElemento(i);
                if (!n) continue;
                FactorMapa& f = factores_[i];
                if (n->FindTag("FACTOR")) {
                    f.fx = n->GetFloatTag("FACTOR", 0.1f);
                    f.fy = 0.1f;
                } else {
                    f.fx = n->GetFloatTag("FACTORX", 0.1f);
                    f.fy = n->GetFloatTag("FACTORY", 0.1f);
                }
                f.ox = n->GetIntTag("OFFSETX", 0);
                f.oy = n->GetIntTag("OFFSETY", 0);
            }
        }
        violeta_ = raiz->GetBoolTag("VIOLETA", false);
        // A main direction outside 0 to 3 falls back to the first factor.
        factorActual_ = factores_[direccionPrincipal_ >= 0 && direccionPrincipal_ < 4 ? direccionPrincipal_ : 0];
        if (const NodoMsb* briefing = raiz->FindTag("BRIEFING")) {
            // The groups share one run of lines: each call returns the next free line, where the
            // following group puts its title. The last result has no further use.
            int32_t linea = CargaGrupoObjetivos(*briefing, 1, pagina, "OBJE", 0);
            linea = CargaGrupoObjetivos(*briefing, 2, pagina, "SOBJ", linea);
            CargaGrupoObjetivos(*briefing, 0, pagina, "OPIS", linea);
        }
    }
    g_ParserMsb->FreeDocumento(doc);
}

// Appends the group's title and then its objectives, and returns the first line after them. The
// title is added even when no objective qualifies, so the result is at least linea + 1.
int32_t VentanaManual::CargaGrupoObjetivos(const NodoMsb& briefing, int32_t grupo, PaginaManual& pagina,
                                           const char* idTitulo, int32_t linea) {
    SeleccionaLineas(pagina);
    auto titulo = std::make_unique<ElementoTexto>();
    const char* t = g_TablaCadenas ? g_TablaCadenas->GetCadenaNombre(idTitulo) : nullptr;
    titulo->texto = t ? t : "";
    titulo->lineaInicio = linea;
    titulo->centrado = true;
    pagina.elementos.push_back(std::move(titulo));
    ++linea;
    for (int32_t i = 0; i < briefing.GetNumElementos(); ++i) {
        const NodoMsb* n = briefing.GetElemento(i);
        if (!n) continue;
        std::string nombre = Cadena(*n, "NOMBRE", 63);
        int32_t g = -1;
        bool visible = false, conseguido = false;
        // An objective is listed only if the services know it, it is visible and it belongs to
        // this group. The others take up no line.
        if (!servicios->GetInfoJugador(nombre.c_str(), g, visible, conseguido) || !visible || g != grupo) continue;
        auto e = std::make_unique<ElementoObjetivo>();
        std::string id = Cadena(*n, "FLITXT", 4);
        const char* texto = servicios->GetTextoMision(id.c_str());
        e->texto = texto ? texto : "";
        e->link = "LIBRETAMANUAL";
        e->sangria = 20;
        e->lineaInicio = linea;
        if (n->FindTag("TEXTO_EXPLICATIVO")) {
            e->paginaExplicativa = Cadena(*n, "TEXTO_EXPLICATIVO", 63);
            e->tipo = ELEMENTO_TEXTO;
        } else {
            e->tipo = ELEMENTO_OBJETIVO_SIN_PAGINA;
        }
        LeePeticion(n->FindTag("INFOVISORPRINCIPAL"), e->visorPrincipal, servicios);
        LeePeticion(n->FindTag("INFOVISORSECUNDARIO"), e->visorSecundario, servicios);
        // The target uses the same tags as a viewer request, so it is read as one, and only its
        // scenario, position and validity are kept.
        PeticionVisor destino;
        LeePeticion(n->FindTag("TARGET"), destino, servicios);
        e->destino.indiceEscenario = destino.indiceEscenario;
        std::copy(destino.pos, destino.pos + 3, e->destino.pos);
        e->destino.valido = destino.valida;
        // Without the tag the element keeps its initial point. Reading it anyway would put the 0,
        // 0, 0 defaults there as if they were a real place on the map.
        if (n->FindTag("POSMAPA"))
            n->GetVector3Tag("POSMAPA", e->puntoMapa[0], e->puntoMapa[1], e->puntoMapa[2], 0, 0, 0);
        if (nombre == "REPARTE_UNIFORMES") {
            int32_t liberados = 0;
            if (!servicios->GetVariableMision("PRIS_LIBERADOS", liberados)) liberados = 0;
            // With 5 uniforms and 2 prisoners freed the text gains " (3)". At zero or below
            // nothing is added, and a variable that can't be read counts as 0 freed.
            int32_t resto = uniformes - liberados;
            if (resto > 0) {
                char b[32];
                std::snprintf(b, sizeof b, " (%d)", int(resto));
                e->texto += b;
            }
        }
        // Copied after the count has been appended, so the target shows the same text as the page.
        e->destino.texto = e->texto;
        // Counted on the finished text with its indent, since the added number can make it wrap to
        // another line.
        int32_t n0 = CuentaLineas(e->texto.c_str(), e->sangria, linea);
        if (conseguido) {
            auto ok = std::make_unique<ElementoGrafico>();
            ok->nombre = "Ok";
            ok->anclado = true;
            // The mark is placed by the objective's first line, so this has to happen before linea
            // advances. Past the end of the line table it keeps its default position.
            if (lineas_ && linea < numLineas_) {
                ok->x = lineas_[linea].x + 3;
                ok->y = lineas_[linea].y - 30;
            }
            ok->Activa(*this);
            pagina.elementos.push_back(std::move(ok));
        }
        pagina.elementos.push_back(std::move(e));
        linea += n0;
    }
    return linea;
}

// Shows what belongs to the objective taken before. An explanatory page goes before the map, and
// the map needs a point and is held back in a violet mission when the services ask for no violets.
// The viewers are then aimed independently of which page was shown.
void VentanaManual::ActivaLibreta(PaginaManual& pagina) {
    if (!servicios || !servicios->HayPartida()) return;
    if (!paginaExplicativa_.empty()) {
        // A local copy, so that the name passed stays intact if SetPaginaPorNombre changes
        // paginaExplicativa_.
        std::string nombre = paginaExplicativa_;
        SetPaginaPorNombre(nombre.c_str());
    } else if (puntoMapa_[0] != kSinPuntoMapa && !(violeta_ && servicios->IsNoVioletas())) {
        PreparaMapa(pagina, GetDireccionMapa(), GetRotacionMapa());
    }
    // Returns before visoresCambiados_ is set, so the flag stays as it was when no viewer is
    // touched.
    if (!servicios->HayVisores() || (!visorPrincipal_.valida && !visorSecundario_.valida)) return;
    visoresCambiados_ = true;
    // In layout 5, entry 2 is the right half and entry 1 the lower left quarter, so the main
    // request goes to 2 and the secondary one to 1. Alone, the main request fills layout 0. The
    // layout is set before the viewers are opened.
    servicios->SetLayoutVisores(visorSecundario_.valida ? 5 : 0);
    if (visorSecundario_.valida) {
        if (visorPrincipal_.valida) servicios->AbreVisor(2, visorPrincipal_);
        servicios->AbreVisor(1, visorSecundario_);
    } else {
        servicios->AbreVisor(0, visorPrincipal_);
    }
}

// Picks the map's direction from the request that looks at the exterior, the main one before the
// secondary one, and otherwise from the window's own direction. It is 0 when there is no exterior
// scenario or it has no directions.
int32_t VentanaManual::GetDireccionMapa() const {
    if (!servicios) return 0;
    int32_t ext = servicios->FindEscenario(kExterior);
    if (ext < 0 || servicios->GetNumDirecciones(ext) <= 0) return 0;
    if (visorPrincipal_.escenario == kExterior) return visorPrincipal_.camara;
    if (visorSecundario_.escenario == kExterior) return visorSecundario_.camara;
    return direccionPrincipal_;
}

int32_t VentanaManual::GetRotacionMapa() const {
    if (!servicios) return 0;
    int32_t ext = servicios->FindEscenario(kExterior);
    if (ext < 0 || servicios->GetNumDirecciones(ext) <= 0) return 0;
    // Same precedence as in GetDireccionMapa, so that direction and rotation come from the same
    // request.
    const PeticionVisor* p = visorPrincipal_.escenario == kExterior    ? &visorPrincipal_
                             : visorSecundario_.escenario == kExterior ? &visorSecundario_
                                                                       : nullptr;
    uint32_t giro = 0, inclinacion = 0;
    float ox = 0, oy = 0;
    int32_t tipo = 0;
    if (!p || !servicios->GetDireccion(ext, p->camara, giro, inclinacion, ox, oy, tipo)) return rotacionPrincipal_;
    // Types 1, 2 and 3 give 90, 180 and 270 degrees, and any other type gives 0.
    return tipo >= 1 && tipo <= 3 ? 90 * tipo : 0;
}

void VentanaManual::PreparaMapa(PaginaManual& pagina, int32_t direccion, int32_t rotacion) {
    pagina.direccionMapa = direccion;
    pagina.rotacionMapa = rotacion;
    // The elements are deactivated while they still exist, before clear destroys them.
    pagina.Desactiva();
    pagina.elementos.clear();
    std::string titulo = tituloMision_.empty() && servicios ? servicios->GetDirectorioMision() : tituloMision_;
    auto mapa = std::make_unique<ElementoGrafico>();
    char b[96];
    std::snprintf(b, sizeof b, "Manual_Libreta_%03d", int(rotacion));
    mapa->nombre = b;
    if (NombreSimple(titulo)) {
        // The rotation is padded to three digits, so 90 gives "090". The title is cut at 40
        // characters, which keeps the name within the buffer.
        std::snprintf(b, sizeof b, "Manual_libreta_%03d_%.40s.GRL", int(rotacion), titulo.c_str());
        mapa->fichero = b;
    }
    mapa->x = 41;
    mapa->y = 22;
    mapa->Activa(*this);
    // Noted now, because mapa is empty once it has been moved into the page.
    bool hayMapa = mapa->grafico != nullptr;
    pagina.elementos.push_back(std::move(mapa));
    int32_t ext = servicios ? servicios->FindEscenario(kExterior) : -1;
    uint32_t giro = 0, inclinacion = 0;
    float ox = 0, oy = 0;
    int32_t tipo = 0;
    // The page keeps its map without a pointer when there is no exterior, no map point or no such
    // direction.
    if (ext < 0 || servicios->GetNumDirecciones(ext) <= 0 || puntoMapa_[0] == kSinPuntoMapa ||
        !servicios->GetDireccion(ext, direccion, giro, inclinacion, ox, oy, tipo))
        return;
    GEProyeccion proyeccion;
    // Uses a projection of its own built from the direction's angles and offset, so the pointer
    // does not depend on where a viewer is looking.
    proyeccion.InitPunto(giro, inclinacion, Vec2{ox, oy});
    Vec2 p;
    proyeccion.Proyecta(p, Vec3{puntoMapa_[0], puntoMapa_[1], puntoMapa_[2]});
    const FactorMapa& f = factores_[direccion >= 0 && direccion < 4 ? direccion : 0];
    auto apuntador = std::make_unique<ElementoGrafico>();
    apuntador->nombre = "APUNTADOR";
    // The projected point is scaled, truncated and then shifted: x 1500 with factor 0.1 and offset
    // 20 gives 170. For y, 1000 with factor 0.1 and offset 30 gives 100 + 30 - 41 = 89.
    apuntador->x = f.ox + int32_t(p.x * f.fx);
    apuntador->y = int32_t(p.y * f.fy) + f.oy - 41;
    if (hayMapa) apuntador->Activa(*this);
    pagina.elementos.push_back(std::move(apuntador));
}

// Turns one request only, the main one when both look at the exterior. The camera is stored even
// if the request is not valid, but a viewer is opened only for a valid one.
void VentanaManual::OrientaVisorLibreta(int32_t direccion) {
    if (!servicios) return;
    int32_t ext = servicios->FindEscenario(kExterior);
    if (ext < 0 || servicios->GetNumDirecciones(ext) <= 0) return;
    if (visorPrincipal_.escenario == kExterior) {
        visorPrincipal_.camara = direccion;
        if (!visorPrincipal_.valida) return;
        visoresCambiados_ = true;
        // The viewer number has to match the one ActivaLibreta used: 2 beside a secondary view, 0
        // alone.
        servicios->AbreVisor(visorSecundario_.valida ? 2 : 0, visorPrincipal_);
    } else if (visorSecundario_.escenario == kExterior) {
        visorSecundario_.camara = direccion;
        if (!visorSecundario_.valida) return;
        visoresCambiados_ = true;
        servicios->AbreVisor(1, visorSecundario_);
    }
}
