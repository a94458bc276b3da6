// The entity's description reader: every key of an entity list element, the parts it names, its
// tables of names, and the floor polygon under the entity.
#include "Juego/Acciones/Accion.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContadoresBicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Bichos/TablasPersonajes.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/UtilesGeometria.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Bichos/CuadriculaMochila.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Volumenes/VolumenesDatos.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/DocumentoMsb.h"
#include "utils/GestorFicheros.h"
#include "utils/Memoria.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/TextoSinCaso.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <utility>

namespace {

// One row of a name table. BuscaSinCaso compares the names without regard to case, while the
// collision kinds use the same row type but are matched exactly in Load.
struct NombreValor {
    const char* nombre;
    uint32_t valor;
};

// Each value is a single bit, so several names can be ORed into one mask: TANQUE and CAMION
// together give 0x2 | 0x8 = 0xA. A new entry needs a bit that no other row uses.
const NombreValor kPermisosConduccion[] = {
    {"WILLIS", 0x1},
    {"TANQUE", 0x2},
    {"ZODIAK", 0x4},
    {"CAMION", 0x8},
    {"CANON", 0x10},
    {"ASCENSOR", 0x20},
    {"PATRULLERA", 0x40},
    {"LANCHA_MOTORA", 0x80},
    {"NIDO_AMETRALLADORAS", 0x100},
    {"SILLA", 0x200},
    {"SILLA_ALIADA", 0x400},
    {"MESA", 0x800},
    {"CAMA", 0x1000},
    {"GLOBO", 0x2000},
    {"BARCAZA", 0x4000},
    {"ELEFANTE", 0x8000},
    {"CABALLO", 0x10000},
    {"AVIONETA", 0x20000},
    {"MONTA", 0x80000000},
    {"MONTA_ALEMAN", 0x40000000},
};

// LoadColorPunto also stores 0 when a name is not found, so INDEFINIDO and a misspelt name end up
// the same.
const NombreValor kColoresPunto[] = {
    {"INDEFINIDO", 0},     {"ALIADO", 1}, {"ALEMAN", 2}, {"ALEMANINUTIL", 3},
    {"ALEMANATONTADO", 4}, {"ANIMAL", 5}, {"OBJETO", 6}, {"DEPENDEBANDO", 8},
};

// Exact names; any other text is kind 5.
const NombreValor kTiposColision[] = {
    {"CONSTRUCCION", 0}, {"EXPLOSION", 1}, {"VEHICULO_PESADO", 2}, {"VEHICULO", 3}, {"PEATON", 4}, {"ATRAVESABLE", 7},
};

// The two sides and the graphic go to CuadriculaMochila::Init in this order. A null alternativa
// marks an animation without a second form, so it has to be tested before it is compared.
struct FilaArma {
    const char* animacion;
    int32_t ancho, alto, grafico;
    const char* alternativa;
};

const FilaArma kCuadriculasArma[] = {
    {"Ali1.ani", 4, 6, 3, nullptr},
    {"Ali2.ani", 4, 6, 3, nullptr},
    {"Ali3.ani", 4, 6, 3, nullptr},
    {"AliFus1.ani", 4, 6, 2, nullptr},
    {"AliFus2.ani", 4, 6, 2, nullptr},
    {"AliFus3.ani", 4, 6, 2, nullptr},
    {"Smith.ani", 4, 6, 3, nullptr},
    {"SmithFus.ani", 4, 6, 2, nullptr},
    {"AliBazokero.ani", 4, 6, 4, nullptr},
    {"AmSub1.ani", 4, 6, 3, nullptr},
    {"AmSub2.ani", 4, 6, 3, nullptr},
    {"AmSub3.ani", 4, 6, 3, nullptr},
    {"AmSubOfi.ani", 4, 6, 3, nullptr},
    {"AmSubCap.ani", 4, 6, 3, nullptr},
    {"PresoVelmors.ani", 4, 6, 3, nullptr},
    {"PilotoAli.ani", 4, 6, 3, nullptr},
    {"Gurka.ani", 4, 6, 2, "GurkaF.ani"},
    {"GurkaBolsa.ani", 4, 6, 2, "GurkaBolsaF.ani"},
    {"GurkaGorro.ani", 4, 6, 2, "GurkaGorroF.ani"},
    {"GurkaGorroBolsa.ani", 4, 6, 2, "GurkaGorroBolsaF.ani"},
    {"GurkaHerido.ani", 4, 6, 2, "GurkaHeridoF.ani"},
    {"GurkaSinMangas.ani", 4, 6, 2, "GurkaSinMangasF.ani"},
    {"PresoAme.ani", 4, 6, 0, nullptr},
    {"PresoIngles.ani", 4, 6, 0, nullptr},
    {"PresoFrances.ani", 4, 6, 0, nullptr},
    {"PresoHolan.ani", 4, 6, 0, nullptr},
};
// Adding or removing a row stops the build until this count is changed with it.
static_assert(sizeof(kCuadriculasArma) / sizeof(kCuadriculasArma[0]) == 26);

// The parameters the door zone of that one entity always takes.
const char kTokenPuertaFija[] = "PUS_HLD14_8";
// The two literals join into one text. LoadZonaSeleccion takes only the second element of the
// parsed root, the bracketed list; the class it creates is the one named by the entity's own
// description, not the word at the head of this text.
const char kZonaPuertaFija[] = "(  Puertas   [     .P1  ( -114 -85 -41 )     .P2  ( -147 -85 -41 )     .ALTURA      "
                               "      71     .DOBLE              0     .OCULTAR_INVERTIDO  0   ])";

// Leaves valor untouched when nothing matches, so the caller must test the result or set a default
// first. A null name matches no row.
template <size_t N> bool BuscaSinCaso(const NombreValor (&tabla)[N], const char* nombre, uint32_t& valor) {
    for (const NombreValor& f : tabla)
        if (nombre && IgualTextoSinCaso(f.nombre, nombre)) return valor = f.valor, true;
    return false;
}

// The class name of a {class, parameters} value: its first element's text.
const char* ClaseDe(const NodoMsb* v) {
    const NodoMsb* e = v ? v->GetElemento(0) : nullptr;
    return e ? e->GetCadena() : nullptr;
}
// Null when the value or its second element is absent; callers test it before handing it to a
// reader.
NodoMsb* ParametrosDe(const NodoMsb* v) { return v ? v->GetElemento(1) : nullptr; }

// The common rule of the part readers: no class name fails; a class the registry does not hold
// leaves the part absent; a missing parameters element or a failing reader destroys the object.
template <class Registro, class T, class Lee> int LeeParte(const NodoMsb* v, T*& destino, Lee lee) {
    const char* clase = ClaseDe(v);
    if (!clase) return 1;
    // Returns success without touching destino, so a result of 0 does not prove that the part
    // exists. LoadAcciones and LoadComportamiento test the pointer afterwards for this reason.
    if (!Registro::FindEntrada(clase)) return 0;
    T* objeto = Registro::Create(clase);
    if (!objeto) return 1;
    NodoMsb* p = ParametrosDe(v);
    // Readers return 0 for success. The null test comes first, so a reader is not called without
    // parameters.
    if (!p || lee(objeto, p)) {
        Registro::Destruye(objeto);
        return 1;
    }
    // Stored only after the reader has succeeded, so the entity does not end up pointing at an
    // object that was destroyed above.
    destino = objeto;
    return 0;
}

// A sense names its class as a plain text or as the first element of a list.
const char* ClaseSentido(const NodoMsb* v) {
    if (!v) return nullptr;
    return v->GetCadena() ? v->GetCadena() : ClaseDe(v);
}

// Evaluates the polygon's plane, z = a*x + b*y + c; a flat polygon needs only c. With a = 0.5, b =
// 0, c = 10 and x = 20 the height is 20. The point is not checked against the outline, so outside
// it the plane is simply extended.
float AlturaEn(const PoligonoSuelo* p, float x, float y) {
    return (p->flags & PoligonoSuelo::kPlano) ? p->c : p->a * x + p->b * y + p->c;
}

// How far a point lies outside a polygon's bounds, squared.
float DistanciaLimites(const PoligonoSuelo* p, float x, float y) {
    // Each axis gives 0 inside the bounds and the overshoot outside them. For bounds 0..10 on both
    // axes, the point (13, -4) gives dx = 3, dy = 4 and a result of 25. The value is only compared
    // with others of its kind, so no square root is needed. A point within the box scores 0 even
    // if it lies outside the polygon itself.
    float dx = x < p->minX ? p->minX - x : (x > p->maxX ? x - p->maxX : 0.0f);
    float dy = y < p->minY ? p->minY - y : (y > p->maxY ? y - p->maxY : 0.0f);
    return dx * dx + dy * dy;
}

// Only reports; the caller still has to release the entity and return its failure. The token must
// be set beforehand, since it is what identifies the entity in the message.
void AvisaClave(const Bicho* b, const char* clave) {
    std::fprintf(stderr, "kstv2: entity \"%s\": bad value for key %s\n", b->GetNombreToken(), clave ? clave : "?");
}

// The 2D animation an entity names that is not among the data files (one that is there but cannot be
// used is named by the animation manager).
void AvisaAnimacionAusente(const Bicho* b, const NodoMsb* p) {
    char ani[100] = {};
    if (p) p->GetCadenaTag("ANI", ani, sizeof ani, "");
    // With no name or no file manager there is nothing to look up, and no message is given.
    if (!ani[0] || !g_GestorFicheros) return;
    const std::string ruta = std::string("DATA\\ANIMS\\") + ani;
    // A negative size is taken as absence, so an empty file of size 0 still counts as present.
    if (g_GestorFicheros->GetTamano(ruta.c_str()) < 0)
        std::fprintf(stderr, "kstv2: entity \"%s\": its animation %s is missing (%s)\n", b->GetNombreToken(), ani,
                     ruta.c_str());
}

} // namespace

// A null result covers both an unknown animation and a known one without an alternative:
// "gurka.ani" gives "GurkaF.ani", while "Ali1.ani" gives null.
const char* FindAnimacionAlternativa(const char* animacion) {
    for (const FilaArma& f : kCuadriculasArma)
        if (animacion && IgualTextoSinCaso(f.animacion, animacion)) return f.alternativa;
    return nullptr;
}

// The reverse lookup: "GurkaF.ani" gives "Gurka.ani". Rows with a null alternative are skipped
// before the comparison.
const char* FindAnimacionDeAlternativa(const char* alternativa) {
    for (const FilaArma& f : kCuadriculasArma)
        if (alternativa && f.alternativa && IgualTextoSinCaso(f.alternativa, alternativa)) return f.animacion;
    return nullptr;
}

// Sets the polygon under the entity, first by an exact search and then by the nearest bounds. It
// returns 0 only when it had to settle for a substitute; 1 means an exact hit, but also no sector
// or no polygons, so 1 does not guarantee that poligono is set.
int Bicho::FindPoligonoSuelo() {
    // The sign is tested before the cast, because an index of -1 would turn into a huge unsigned
    // one.
    Sector* s = g_Mundo && escenario >= 0 ? g_Mundo->GetSector(uint32_t(escenario)) : nullptr;
    if (!s) return 1;
    if (PoligonoSuelo* p = s->FindPoligonoZ(pos[0], pos[1], pos[2])) {
        poligono = p;
        teleportPendiente = 0;
        return 1;
    }
    // The global index used below runs through both polygon lists of the sector as one range.
    const int32_t n = s->GetNumPoligonos1() + s->GetNumPoligonos2();
    // A sector without polygons has nothing to offer.
    if (n <= 0) return 1;
    PoligonoSuelo* cercano = nullptr;
    float mejor = 0;
    for (int32_t i = 0; i < n; i++) {
        PoligonoSuelo* p = s->GetPoligonoGlobal(uint32_t(i));
        if (!p->IsTransitable()) continue;
        float d = DistanciaLimites(p, pos[0], pos[1]);
        // The strict comparison keeps the earlier polygon when two are equally near. The entity's
        // position is not moved in this case; only its polygon is chosen.
        if (!cercano || d < mejor) cercano = p, mejor = d;
    }
    // No polygon can be walked on, so the entity is moved to the centre of the first one. The
    // height comes last because it is computed from the new x and y.
    if (!cercano) {
        cercano = s->GetPoligonoGlobal(0);
        pos[0] = cercano->cx;
        pos[1] = cercano->cy;
        pos[2] = AlturaEn(cercano, pos[0], pos[1]);
        flagsEstado |= 0x4000;
    }
    poligono = cercano;
    teleportPendiente = 0;
    return 0;
}

// Follows LeeParte's rule: an unknown view class still returns 0 and leaves vista as it was.
int Bicho::LoadVista(const NodoMsb* v) {
    return LeeParte<RegistroVistaTriangular>(v, vista, [this](Vista* o, NodoMsb* p) { return o->Load(p, this); });
}

int Bicho::LoadMotor(const NodoMsb* v) {
    return LeeParte<RegistroMotores>(v, motor, [this](Motor* o, NodoMsb* p) { return o->Init(p, this); });
}

// This reader gets only the parameters, whereas those of the view and the motor also receive the
// entity.
int Bicho::LoadVolColision(const NodoMsb* v) {
    return LeeParte<RegistroFormas>(v, volumen, [](VolColision* o, NodoMsb* p) { return o->Load(p); });
}

int Bicho::LoadComportamiento(const NodoMsb* v) {
    Compor* c = nullptr;
    const char* token = GetNombreToken();
    if (LeeParte<RegistroCompor>(v, c, [token](Compor* o, NodoMsb* p) {
            // The token is lent to the behaviour just for the length of Init and taken back
            // whether or not Init succeeded.
            o->SetTokenCarga(token);
            const int r = o->Init(p);
            o->SetTokenCarga(nullptr);
            return r;
        }))
        return 1;
    // The new behaviour is installed through SetComportamiento, whose result becomes this reader's
    // own. An unknown class leaves c null and counts as success.
    return c ? SetComportamiento(c) : 0;
}

// Builds either a 2D picture or a 3D animator, depending on the class name. It does not use
// LeeParte: here an unknown class is a failure, unless the entity already has an animator.
int Bicho::LoadAnimador(const NodoMsb* v) {
    char clase[50] = {};
    const NodoMsb* e = v ? v->GetElemento(0) : nullptr;
    if (e) e->CopyCadena(clase, sizeof(clase));
    NodoMsb* p = ParametrosDe(v);
    // This comparison is exact, so a name in another case goes to the animator registry instead.
    if (std::strcmp(clase, "Animador2d") == 0) {
        auto* r = CreaObjeto<RepresentacionObjeto>();
        if (r && p && r->Load(p, escenario) == 0) {
            // The picture lies where the description puts the character (read before ANIMADOR).
            r->SetPosInicial(pos, angulo);
            SetAnimador2d(r);
        } else {
            // Reached when creation, the parameters or the loading failed, so both r and p may be
            // null here.
            DestruyeObjeto(r);
            AvisaAnimacionAusente(this, p);
        }
    } else if (Animador* a = clase[0] ? RegistroAnimadores::Create(clase) : nullptr) {
        if (p && a->Init(GetNombreToken(), p, escenario, 1) == 0) {
            a->SetBicho(this);
            SetAnimador3d(a);
            int32_t indice = GetIndiceComandoToken(GetNombreToken());
            // The hiding is decided by the entity's token, not by its description, and is asked
            // for once the animator is in place.
            if (indice == 2 || indice == 7) HideParteModelo("fusil");
        } else {
            RegistroAnimadores::Destruye(a);
        }
    }
    // Success is judged by what the entity now holds, which covers the failures of both branches
    // without a flag of their own.
    return animador || animador2d ? 0 : 1;
}

int Bicho::LoadZonaSeleccion(const NodoMsb* v) {
    const char* clase = ClaseDe(v);
    if (!clase) {
        // A description without a class name gets a default cylinder, where LeeParte would have
        // failed.
        Esfera* z = RegistroVolumenes::Create("Cilindro");
        if (!z) return 1;
        static_cast<Cilindro*>(z)->Init(10.0f, 50.0f);
        zonaSeleccion = z;
        return 0;
    }
    if (!IgualTextoSinCaso(GetNombreToken(), kTokenPuertaFija))
        return LeeParte<RegistroVolumenes>(v, zonaSeleccion, [](Esfera* o, NodoMsb* p) { return o->Load(p); });
    // This one door takes its outline from a fixed text rather than from its description.
    ParserMsb local;
    ParserMsb* parser = g_ParserMsb && g_ParserMsb->IsListo() ? g_ParserMsb : &local;
    // The shared parser is used when it is ready. Otherwise the local one has to be initialised
    // here and freed before returning.
    if (parser == &local && local.Init()) return 1;
    DocumentoMsb* d = parser->ParseTexto(kZonaPuertaFija, nullptr);
    int r = d ? 0 : 1;
    // A class missing from the registry leaves the zone unset and r at 0, the same outcome
    // LeeParte gives.
    if (d && RegistroVolumenes::FindEntrada(clase)) {
        Esfera* z = RegistroVolumenes::Create(clase);
        if (z && z->Load(ParametrosDe(d->GetRaiz())) == 0)
            zonaSeleccion = z;
        else
            RegistroVolumenes::Destruye(z), r = 1;
    }
    // The document goes back while its parser is still alive, and only after the zone has read its
    // parameters from it. The local parser is freed last.
    if (d) parser->FreeDocumento(d);
    if (parser == &local) local.Free();
    return r;
}

// Elements of an unknown class are skipped and the rest are still read. On a failure the actions
// already added stay in the list, and Load then calls Release.
int Bicho::LoadAcciones(const NodoMsb* v) {
    const int32_t n = v ? v->GetNumElementos() : 0;
    for (int32_t i = 0; i < n; i++) {
        Accion* a = nullptr;
        if (LeeParte<RegistroAcciones>(v->GetElemento(i), a, [](Accion* o, NodoMsb* p) { return o->Init(p); }))
            return 1;
        if (!a) continue;
        a->SetBicho(this);
        // Until Add succeeds the action belongs to this loop, so a refused one is destroyed here.
        if (!acciones.Add(a)) {
            RegistroAcciones::Destruye(a);
            return 1;
        }
    }
    return 0;
}

int Bicho::LoadMiCuadricula(const NodoMsb* v) {
    // The grid needs the contents object. Load may already have made it for CONTENEDOR, in which
    // case it is kept.
    if (!contenido) {
        contenido = CreaObjeto<ContenidoBicho>();
        if (!contenido || contenido->Init(this)) return DestruyeObjeto(contenido), 1;
    }
    char gfx[64] = {};
    v->GetCadenaTag("GFXCUAD", gfx, sizeof(gfx), "");
    // The number of graphics, which is not a valid index, stands for no graphic when GFXCUAD is
    // absent.
    uint32_t grafico = gfx[0] ? FindGraficoCuad(gfx) : kNumGraficosCuad;
    auto* c = CreaObjeto<CuadriculaMochila>();
    if (!c || c->Init(this, v->GetIntTag("DIMCUADX", 0), v->GetIntTag("DIMCUADY", 0), int32_t(grafico))) {
        DestruyeObjeto(c);
        return 1;
    }
    // The old grid is given up only once the new one is ready, so a failure leaves the entity with
    // the grid it had.
    DestruyeObjeto(cuadricula);
    cuadricula = c;
    return 0;
}

// Returns true on success, the reverse of the int readers. A false result, including an animation
// not in the table, is not reported as an error: Load goes on to the other sources of a grid.
// "AliFus1.ani", for example, gives a 4 by 6 grid with graphic 2.
bool Bicho::LoadCuadriculaArma(const NodoMsb* nodo) {
    char anim[32] = {};
    nodo->GetCadenaTag("ANIM_CREAR_CUADRICULA", anim, sizeof(anim), "");
    if (!anim[0]) return false;
    for (const FilaArma& f : kCuadriculasArma) {
        if (!IgualTextoSinCaso(f.animacion, anim)) continue;
        if (!contenido) {
            contenido = CreaObjeto<ContenidoBicho>();
            if (!contenido || contenido->Init(this)) return DestruyeObjeto(contenido), false;
        }
        auto* c = CreaObjeto<CuadriculaMochila>();
        if (!c || c->Init(this, f.ancho, f.alto, f.grafico)) return DestruyeObjeto(c), false;
        DestruyeObjeto(cuadricula);
        cuadricula = c;
        return true;
    }
    return false;
}

// The new object is loaded completely before the old one is replaced, a pattern shared by the
// readers of USAHAB, GEL, HABITACULO and REMOLQUE.
int Bicho::LoadPuntoManejo(const NodoMsb* v) {
    auto* a = CreaObjeto<TipoAproximacion>();
    if (!a || a->Load(v)) return DestruyeObjeto(a), 1;
    DestruyeObjeto(aproximacion);
    aproximacion = a;
    return 0;
}

int Bicho::LoadUsaHab(const NodoMsb* v) {
    auto* i = CreaObjeto<InteraccionBicho>();
    if (!i || i->Load(this, v)) return DestruyeObjeto(i), 1;
    DestruyeObjeto(interaccion);
    interaccion = i;
    return 0;
}

int Bicho::LoadDummy(const NodoMsb* v) {
    auto* d = new (std::nothrow) Dummy;
    if (!d || d->Load(this, v)) return delete d, 1;
    // The world keeps the dummies; without one there is nowhere to keep it.
    if (!g_Mundo) return delete d, 0;
    // After a successful AddDummy the world holds the object and dummy is just a pointer to it. If
    // the world refuses it, it is still ours to delete. The description is read before the world
    // is tested, so a bad one fails even without a world.
    if (g_Mundo->AddDummy(d)) return delete d, 1;
    dummy = d;
    return 0;
}

int Bicho::LoadEstadoLogico(const NodoMsb* v) {
    auto* e = CreaObjeto<EstadoLogico>();
    if (!e || e->Init(v)) return DestruyeObjeto(e), 1;
    // The entity is attached after Init, so the state's Init cannot count on having it.
    e->SetBicho(this);
    DestruyeObjeto(estadoLogico);
    estadoLogico = e;
    return 0;
}

int Bicho::LoadHabitaculo(const NodoMsb* v) {
    auto* h = CreaObjeto<Habitaculo>();
    if (!h || h->Load(this, v)) return DestruyeObjeto(h), 1;
    DestruyeObjeto(habitaculo);
    habitaculo = h;
    return 0;
}

// The value is ignored: the mere presence of the REMOLQUE key gives the entity this part.
int Bicho::LoadRemolque(const NodoMsb*) {
    auto* r = CreaObjeto<RemolqueBicho>();
    if (!r || r->Init(this)) return DestruyeObjeto(r), 1;
    DestruyeObjeto(remolque);
    remolque = r;
    return 0;
}

// Always returns 0, so a bad hearing entry does not fail the entity. No key switches off an
// existing sense, and a class that cannot be created leaves the current one as it is.
int Bicho::LoadOido(const NodoMsb* v) {
    if (!v) {
        if (oido) oido->SetActivo(false);
        return 0;
    }
    Oido* o = RegistroOido::Create(ClaseSentido(v) ? ClaseSentido(v) : "");
    if (!o) return 0;
    // The old sense is destroyed only now that its replacement exists.
    RegistroOido::Destruye(oido);
    oido = o;
    oido->SetBicho(this);
    oido->SetActivo(true);
    return 0;
}

// Follows the same rules as LoadOido, except that SetBicho here also takes a fixed 50.0f.
int Bicho::LoadOlfato(const NodoMsb* v) {
    if (!v) {
        if (olfato) olfato->SetActivo(false);
        return 0;
    }
    Olfato* o = RegistroOlfato::Create(ClaseSentido(v) ? ClaseSentido(v) : "");
    if (!o) return 0;
    RegistroOlfato::Destruye(olfato);
    olfato = o;
    olfato->SetBicho(this, 50.0f);
    olfato->SetActivo(true);
    return 0;
}

void Bicho::LoadColorPunto(const NodoMsb* v) {
    char nombre[256] = {};
    if (v) v->CopyCadena(nombre, sizeof(nombre));
    uint32_t c = 0;
    // An absent key leaves the name empty, which matches no row and so gives 0.
    colorPunto = BuscaSinCaso(kColoresPunto, nombre, c) ? c : 0;
}

int Bicho::LoadBichoEnCuad(const NodoMsb* v) {
    // No item is wider or taller than the largest backpack grid (0 takes one cell).
    const int32_t dimX = v->GetIntTag("DIMBICHOX", 0), dimY = v->GetIntTag("DIMBICHOY", 0);
    // Pairing each key with its value lets the message name the side that is wrong. Both 0 and
    // kLadoMaximo are accepted.
    for (const auto& [clave, lado] : {std::pair{"DIMBICHOX", dimX}, std::pair{"DIMBICHOY", dimY}})
        if (lado < 0 || lado > CuadriculaMochila::kLadoMaximo) {
            std::fprintf(stderr, "kstv2: entity \"%s\": %s %d is outside 0..%d\n", GetNombreToken(), clave, int(lado),
                         int(CuadriculaMochila::kLadoMaximo));
            return 1;
        }
    auto* d = CreaObjeto<DimCuad>();
    if (!d) return 1;
    d->dimX = dimX;
    d->dimY = dimY;
    // The icon count serves as "no icon" until one of the keys below names one.
    d->icono = int32_t(kNumIconosCuad);
    char nombre[64] = {};
    if (const NodoMsb* l = v->FindTag("LIBRERIA")) {
        l->CopyCadena(nombre, sizeof(nombre));
        d->icono = int32_t(FindIconoCuad(nombre));
    }
    // Read after LIBRERIA, so GFX wins when both are present. Without GFX, iconoPorCompor is set
    // even if LIBRERIA supplied an icon.
    if (const NodoMsb* g = v->FindTag("GFX")) {
        g->CopyCadena(nombre, sizeof(nombre));
        d->icono = int32_t(FindIconoCuad(nombre));
    } else {
        iconoPorCompor = 1;
    }
    DestruyeObjeto(dimCuad);
    dimCuad = d;
    return 0;
}

// Bits are added to the existing mask, and names not in the table are skipped without a message.
void Bicho::LoadPuedeConducir(const NodoMsb* v) {
    const int32_t n = v ? v->GetNumElementos() : 0;
    for (int32_t i = 0; i < n; i++) {
        const NodoMsb* e = v->GetElemento(i);
        uint32_t bit = 0;
        if (e && BuscaSinCaso(kPermisosConduccion, e->GetCadena(), bit)) permisosConduccion |= bit;
    }
}

int Bicho::LoadSiluetaBitmap(const NodoMsb* v) {
    // Unlike the other readers, this drops the old silhouette before trying the new one, so a
    // failure leaves none.
    DestruyeObjeto(silueta);
    if (!v) return 1;
    auto* r = CreaObjeto<RepresentacionObjeto>();
    if (!r || r->Load(v, escenario)) return DestruyeObjeto(r), 1;
    silueta = r;
    // Shown plain, owned by no entity word, with the flash over its frame.
    r->SetVisible(true);
    r->SetSombreado(false);
    r->SetDueno(-1);
    r->AddSubobjeto();
    modoSilueta = 1;
    return 0;
}

// Reads the entity in stages, in an order the later ones depend on: token and position, floor,
// parts, senses and side, contents, then nested entities and behaviour. The first bad key is kept
// in claveMala, which closes the later stages guarded by it. Returns 0 on success; on failure it
// reports the key, releases what was built and returns 1. With a modelo, place and position come
// from that entity and POS is not read.
int Bicho::Load(NodoMsb* nodo, Bicho* modelo) {
    if (cargado) Release();
    cargado = 0;
    Reset();
    const char* claveMala = nullptr;
    bool anidados = false;
    // Keeps the first failing key, so the final message names the original cause and not a later
    // consequence.
    auto falla = [&](const char* clave) {
        if (!claveMala) claveMala = clave;
    };
    if (!nodo) {
        // AvisaClave prints the token, so one is set even though there is no description.
        SetNombreToken("DESCONOCIDO");
        AvisaClave(this, "TOKEN");
        return 1;
    }

    // Token, position and the first plain keys.
    const NodoMsb* token = nodo->FindTag("TOKEN");
    char nombre[32] = {};
    if (token) token->GetNombre(nombre);
    SetNombreToken(token ? nombre : "DESCONOCIDO");
    if (!token) falla("TOKEN");
    const bool sinMochila = nodo->GetBoolTag("SINMOCHILA", false);
    if (modelo) {
        escenario = modelo->escenario;
        std::memcpy(pos, modelo->pos, sizeof(pos));
        teleportPendiente = 0;
        flagsEstado |= 0x4000;
    } else if (token) {
        const NodoMsb* p = nodo->FindTag("POS");
        char esc[32] = {};
        if (p) p->GetNombreTag("ESC", esc, "Desconocido");
        // Without a world the index is -1, which FindPoligonoSuelo treats as having no sector.
        escenario = g_Mundo ? g_Mundo->FindIndiceEscenario(esc) : -1;
        if (p) p->GetVector3Tag("XYZ", pos[0], pos[1], pos[2], 0, 0, 0);
        // Checked after reading: missing coordinates have become 0, but the entity is still
        // rejected for them.
        if (!p || !p->FindTag("ESC") || !p->FindTag("XYZ")) falla("POS");
    }
    if (!claveMala) {
        fantasma = nodo->GetBoolTag("BICHO_ES_FANTASMA", false);
        if (const NodoMsb* a = nodo->FindTag("ANGULO")) a->GetAngulo(angulo);
        radioManejo = nodo->GetFloatTag("RADIOEXTRAMANEJO", 5.0f);
    }
    // Runs even when a key has failed, but has to follow the position, from which it searches. Its
    // result is not needed, because poligono is tested later.
    FindPoligonoSuelo();

    // The parts, stopping at the first that fails; only keys that are present are read.
    if (!claveMala) {
        struct Paso {
            const char* clave;
            int (Bicho::*lee)(const NodoMsb*);
        };
        // The table fixes the reading order, whatever the order in the description. A null reader
        // marks a key handled inside the loop. ANIMADOR can rely on the position and the angle,
        // which were read above.
        const Paso pasos[] = {
            {"VOLCOLISION", &Bicho::LoadVolColision},
            {"TIPOCOLISION", nullptr},
            {"VISTA", &Bicho::LoadVista},
            {"ANIMADOR", &Bicho::LoadAnimador},
            {"MOTOR", &Bicho::LoadMotor},
            {"PUNTOMANEJO", &Bicho::LoadPuntoManejo},
            {"USAHAB", &Bicho::LoadUsaHab},
            {"ACCIONES", &Bicho::LoadAcciones},
            {"COLORPUNTOLIBRETA", nullptr},
            {"ZONASELECCION", &Bicho::LoadZonaSeleccion},
        };
        for (const Paso& p : pasos) {
            const NodoMsb* v = nodo->FindTag(p.clave);
            if (!v) continue;
            if (p.lee) {
                if ((this->*p.lee)(v)) {
                    falla(p.clave);
                    break;
                }
            } else if (p.clave[0] == 'T') {
                char texto[64] = {};
                v->CopyCadena(texto, sizeof(texto));
                // Set first and replaced only by an exact match: "VEHICULO" gives 3, but
                // "vehiculo" stays at 5. If the key is absent, this line is not reached and the
                // value is left alone.
                tipoColision = 5;
                for (const NombreValor& f : kTiposColision)
                    if (std::strcmp(f.nombre, texto) == 0) tipoColision = f.valor;
            } else {
                LoadColorPunto(v);
            }
        }
    }

    // Senses, side and counters, even after a failure, so the side lists see the entity.
    LoadOido(nodo->FindTag("OIDO"));
    LoadOlfato(nodo->FindTag("OLFATO"));
    char bandoNombre[50] = {};
    nodo->GetCadenaTag("BANDO", bandoNombre, sizeof(bandoNombre), "DESCONOCIDO");
    SetBandoNombre(bandoNombre);
    contadores = CreaObjeto<ContadoresBicho>();
    // Counters that cannot be created are not treated as a failure of the entity.
    if (contadores) {
        contadores->Init();
        contadores->SetDueno(this);
    }

    if (!claveMala) {
        LoadPuedeConducir(nodo->FindTag("PUEDE_CONDUCIR"));
        if (const NodoMsb* v = nodo->FindTag("BICHOENCUAD"); v && LoadBichoEnCuad(v)) {
            AvisaClave(this, "BICHOENCUAD");
            // This exit skips the common failure path below. No nested entity has been read yet,
            // so there are none to discard.
            Release();
            return 1;
        }
        if (const NodoMsb* v = nodo->FindTag("REMOLQUE"); v && LoadRemolque(v)) {
            AvisaClave(this, "REMOLQUE");
            Release();
            return 1;
        }
        // Set before the contents and nested entities are read; the failure path at the end clears
        // it again.
        cargado = 1;

        // Puts the entity on its polygon unless it floats. The polygon may be merely the nearest
        // one, in which case the height comes from its plane extended to the entity's x and y.
        if (!nodo->GetBoolTag("FLOTANDO", false) && poligono) {
            pos[2] = AlturaEn(poligono, pos[0], pos[1]);
            teleportPendiente = 0;
            flagsEstado |= 0x4000;
        }

        // Contents and backpack grid.
        bool hecho = false;
        if (nodo->GetBoolTag("CREA_CUADRICULA_A_PARTIR_DEL_ARMA", false)) {
            hecho = LoadCuadriculaArma(nodo);
        } else if (nodo->GetIntTag("CONTENEDOR", 0) != 0 && !sinMochila) {
            contenido = CreaObjeto<ContenidoBicho>();
            if (!contenido || contenido->Init(this)) {
                DestruyeObjeto(contenido);
                falla("CONTENEDOR");
                // Only a failure sets this. After a successful CONTENEDOR the search for a grid
                // goes on below, using the contents just made.
                hecho = true;
            }
        }
        if (!hecho) {
            // An explicit grid takes precedence over the token's row and is read even with
            // SINMOCHILA. The fallback is for allied entities that still have no grid.
            if (const NodoMsb* v = nodo->FindTag("MICUADRICULA")) {
                if (LoadMiCuadricula(v)) falla("MICUADRICULA");
            } else if (!sinMochila && !cuadricula && bandoOriginal == BANDO_ALIADO) {
                const CuadriculaComando* fila = GetFilaComando2Token(GetNombreToken());
                // A row whose graphic equals the count has no grid to offer, and the entity simply
                // goes without one.
                if (fila && uint32_t(fila->juegoGrafico) != kNumGraficosCuad) {
                    if (!contenido) {
                        contenido = CreaObjeto<ContenidoBicho>();
                        if (!contenido || contenido->Init(this)) DestruyeObjeto(contenido), falla("TOKEN");
                    }
                    // If the contents failed, c stays null and the branch below records the
                    // failure.
                    auto* c = contenido ? CreaObjeto<CuadriculaMochila>() : nullptr;
                    if (c && c->Init(this, fila->ancho, fila->alto, fila->juegoGrafico) == 0)
                        cuadricula = c;
                    else
                        DestruyeObjeto(c), falla("TOKEN");
                }
            }
        }
        if (nodo->GetBoolTag("VELOCIDADES_PREFIJADAS", false)) flagsEstado |= 0x10000000;

        if (!claveMala) {
            struct Paso {
                const char* clave;
                int (Bicho::*lee)(const NodoMsb*);
            };
            // BICHOS comes before COMPORTAMIENTO, so the nested entities have been read by the
            // time the behaviour is set up.
            const Paso pasos[] = {
                {"DUMMY", &Bicho::LoadDummy},
                {"GEL", &Bicho::LoadEstadoLogico},
                {"HABITACULO", &Bicho::LoadHabitaculo},
                {"BICHOS", nullptr},
                {"COMPORTAMIENTO", &Bicho::LoadComportamiento},
            };
            for (const Paso& p : pasos) {
                const NodoMsb* v = nodo->FindTag(p.clave);
                if (!v) continue;
                // Set before the list is read, so that entities taken in before a failure halfway
                // through are discarded too.
                if (!p.lee) anidados = true;
                if (p.lee ? (this->*p.lee)(v) : CargaBichosAnidados(v)) {
                    falla(p.clave);
                    break;
                }
            }
        }
        // VIDA is used only if no earlier step has given the entity a positive life; the maximum
        // then starts at the same value.
        if (vida <= 0) vidaMaxima = vida = nodo->GetIntTag("VIDA", 0);
    }

    if (!claveMala) {
        char traza[256] = {};
        nodo->GetCadenaTag("TIPOTRAZA", traza, sizeof(traza), "");
        tipoTraza = traza[0] ? BuscaTipoTraza(traza) : 0;
        codigoAyuda = bandoOriginal == BANDO_ALIADO ? GetDatoComandoToken(GetNombreToken()) : 0;
        if (!codigoAyuda) {
            char htip[8] = {};
            nodo->GetCadenaTag("HTIP", htip, sizeof(htip), "");
            // Packs up to four characters, the first in the highest byte: "AB" gives 0x41420000.
            // The cast to uint8_t keeps a character above 127 from spreading its sign over the
            // other bytes.
            for (int i = 0; i < 4 && htip[i]; i++) codigoAyuda |= uint32_t(uint8_t(htip[i])) << (24 - 8 * i);
        }
        transferibleAAleman = nodo->GetBoolTag("TRANSFERIBLEAALEMAN", false);
        transferibleAChusma = nodo->GetBoolTag("TRANSFERIBLEACHUSMA", false);
        pesoGramos = nodo->GetIntTag("PESOENGRAMOS", 0);
        if (nodo->GetBoolTag("NUNCA_FLASHEABLE", false)) flagsFlash |= 0x100;
        // A list without exactly three elements is ignored without a message, whereas a component
        // outside 0..255 fails the entity.
        if (const NodoMsb* c = nodo->FindTag("COLOR_FLASHEABLE"); c && c->GetNumElementos() == 3) {
            for (int i = 0; i < 3; i++) {
                const int32_t v = c->GetElemento(i)->GetInt();
                if (v < 0 || v > 255) {
                    std::fprintf(stderr, "kstv2: entity \"%s\": COLOR_FLASHEABLE %d is outside 0..255\n",
                                 GetNombreToken(), int(v));
                    falla("COLOR_FLASHEABLE");
                    break;
                }
                colorFlash[i] = uint8_t(v);
            }
            // No key had failed on entering this block, so claveMala can only be set here by a
            // component out of range.
            colorFlashDefinido = claveMala ? 0 : 1;
        }
        const NodoMsb* siluetaBitmap = nodo->FindTag("SILUETA_VIRTUAL_BITMAP_DUMMY");
        if (siluetaBitmap) modoSilueta = 1;
        // The selection zone overrides the bitmap: with both keys present the mode is 2 and the
        // bitmap is not loaded.
        if (nodo->GetBoolTag("SILUETA_VIRTUAL_ZONA_SELECCION", false)) modoSilueta = 2;
        if (modoSilueta == 1 && LoadSiluetaBitmap(siluetaBitmap)) falla("SILUETA_VIRTUAL_BITMAP_DUMMY");
        if (const NodoMsb* j = nodo->FindTag("JPG"); j && !claveMala) {
            char jpg[32] = {};
            j->GetNombre(jpg);
            // The extra byte holds the terminator, which the copy below includes.
            imagenEspecial = static_cast<char*>(AllocMemoria(std::strlen(jpg) + 1));
            if (imagenEspecial)
                std::memcpy(imagenEspecial, jpg, std::strlen(jpg) + 1);
            else
                falla("JPG");
        }
    }
    if (!claveMala) {
        // Created last, once the description has been accepted. It has no key of its own, so a
        // failure is reported under TOKEN.
        referencia = CreaObjeto<ReferenciaBicho>();
        if (!referencia) falla("TOKEN");
    }
    if (!claveMala) {
        if (nodo->GetBoolTag("NO_RECIBE_IMPACTOS_DE_BALA", false)) flagsEstado |= 0x40000000;
        return 0;
    }
    AvisaClave(this, claveMala);
    // The nested entities it took in do not outlive a holder that failed.
    if (anidados && g_Mundo) g_Mundo->DescartaContenidos(this);
    // Comes after the nested entities are discarded, since the world finds them by this holder.
    Release();
    cargado = 0;
    return 1;
}

// Returns 0 for success like the other readers, so Load can treat BICHOS as one more step.
int Bicho::CargaBichosAnidados(const NodoMsb* lista) {
    // The world reads them with this entity as their holder; with no world there is nowhere to
    // put them and nothing is read.
    return g_Mundo ? g_Mundo->LoadBichos(lista, this) : 0;
}
