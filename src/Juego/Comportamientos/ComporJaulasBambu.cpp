// The hanging bamboo cage (fall, splash, sinking, pushing, drowning, opening) and the water cage.
#include "Juego/Comportamientos/ComporJaulasBambu.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Efectos/EfectoSalpicadura.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/RejillaBichos.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/UtilesGeometria.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/Vehiculos/ReceptorImpactos.h"
#include "utils/ListaEnlazada.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"
#include "utils/UtilesMotor.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <new>
#include <vector>

namespace {

// Looked up with the others at start-up.
const int32_t kAnimJaulaQuieta = FindIdAnimacion("JAULA_QUIETA");
const int32_t kAnimJaulaMeneandose = FindIdAnimacion("JAULA_MENEANDOSE");
[[maybe_unused]] const int32_t kAnimJaulaQuietaVacia = FindIdAnimacion("JAULA_QUIETA_VACIA");
const int32_t kAnimAhogandose = FindIdAnimacion("RASOS_AHOGANDOSE");

// Set in flagsEstado for the cage or a prisoner whose position has been changed by hand.
constexpr uint32_t kMovidoJaula = 0x4000;
// Prisoners with these state bits stay in the cage when it opens.
constexpr uint32_t kFueraDeAccionJaula = 0x21;
// Tested in listasMundo to decide which prisoners to hide, and used by the water cage to put its
// prisoner on that list.
constexpr uint32_t kListaDibujoJaula = 0x40;
// The order template of the drowning impact.
constexpr int32_t kPlantillaAhogado = 10;
constexpr float kVolumenSalpicadura = 0.75f;
// Placing of the first two prisoners to come out: the first is shifted 17 along x and turned to
// 195 degrees, the second 28 along y and turned to 75, so they do not stand on one spot.
constexpr uint32_t kAnguloPrimerPrisionero = AnguloDeGrados(195);
constexpr uint32_t kAnguloSegundoPrisionero = AnguloDeGrados(75);
constexpr float kDesvioPrimerPrisionero = 17.0f;
constexpr float kDesvioSegundoPrisionero = 28.0f;

const char* const kAnimacionesAbierta = "JaulaVelmorsVacia.ani";
const char* const kAnimacionAcuatica = "JaulaAcuatica.AN2";

// A point under "XYZ" in the named node; false when the node is there without it.
bool LeePuntoJaula(const NodoMsb* p, const char* tag, float (&v)[3]) {
    v[0] = v[1] = v[2] = 0;
    const NodoMsb* n = p ? p->FindTag(tag) : nullptr;
    // An absent node is no error: the point stays at 0, 0, 0.
    if (!n) return true;
    if (!n->FindTag("XYZ")) return false;
    n->GetVector3Tag("XYZ", v[0], v[1], v[2], 0, 0, 0);
    return true;
}

// The text "NADITA" is the data's way of saying no event and gives 0, which LanzaEventoJaula
// ignores.
int32_t LeeIdJaula(const NodoMsb* p, const char* tag) {
    char texto[32] = {};
    if (p) p->GetCadenaTag(tag, texto, int32_t(sizeof texto), "");
    return std::strcmp(texto, "NADITA") == 0 ? 0 : IdCuatroLetras(texto);
}

// Null for a negative scenario, so a failed lookup such as -1 can be passed straight in.
Sector* SectorJaula(int32_t escenario) {
    return g_Mundo && escenario >= 0 ? g_Mundo->GetSector(uint32_t(escenario)) : nullptr;
}

void LanzaEventoJaula(int32_t evento) {
    if (evento && g_Mundo && g_Mundo->mision) g_Mundo->mision->LanzaEvento(evento);
}

// The entities held, visible or hidden, in list order.
std::vector<Bicho*> PrisionerosJaula(const Bicho* b, bool soloVisibles) {
    // A copy is returned rather than the live list, so callers can take prisoners out of the cage
    // while they walk it.
    std::vector<Bicho*> v;
    if (!b || !b->contenido) return v;
    for (IteradorLista<EntradaContenido*> it(b->contenido->GetLista()); !it.IsFin(); it.Next()) {
        const EntradaContenido* e = it.Get();
        if (e && e->bicho && (!soloVisibles || !(e->flags & EntradaContenido::FL_OCULTO))) v.push_back(e->bicho);
    }
    return v;
}

// Writes the position directly and leaves the polygon alone. That suits the cage because its
// callers change the height only. Any pending teleport is cancelled so that it cannot override the
// new place.
void MueveJaula(Bicho* b, float x, float y, float z) {
    b->pos[0] = x, b->pos[1] = y, b->pos[2] = z;
    b->teleportPendiente = 0;
    b->flagsEstado |= kMovidoJaula;
}

// Used on loaded values: a NaN would fail the height comparisons of the fall and the cage would
// never land.
bool FinitosJaula(const float* v, int n) {
    for (int i = 0; i < n; i++)
        if (!std::isfinite(v[i])) return false;
    return true;
}

} // namespace

ComporCarcelBambu::ComporCarcelBambu() = default;

ComporCarcelBambu::~ComporCarcelBambu() { LiberaPropia(); }

// The receptor is detached from the owner before it is destroyed. Also run at the start of Init,
// so a second reading starts from a hanging cage with no events.
void ComporCarcelBambu::LiberaPropia() {
    if (receptor && bicho) receptor->ClearValor();
    receptor.reset();
    caido = velocidad = alturaInicio = alturaSuelo = 0;
    estado = COLGADA;
    for (int k = 0; k < 3; k++) posSalida[k] = posSombra[k] = 0;
    ticksHundido = ahogar = abierta = 0;
    eventoCuerda = eventoAbre = eventoAhogar = 0;
    alturaSueloValida = false;
}

int ComporCarcelBambu::Init(NodoMsb* parametros) {
    LiberaPropia();
    if (int r = ComporMarco::Init(parametros)) return r;
    // A point node without its coordinates rejects the whole cage, with the base released too.
    if (!LeePuntoJaula(parametros, "POS_SAL", posSalida) || !LeePuntoJaula(parametros, "POS_SOM", posSombra)) {
        LiberaPropia();
        Compor::Libera();
        return 1;
    }
    // The receptor is optional: without the node, or without memory for it, the cage works with
    // none, hence the null tests elsewhere.
    if (const NodoMsb* n = parametros ? parametros->FindTag("RECEPTOR_IMPACTOS") : nullptr) {
        receptor.reset(new (std::nothrow) ReceptorImpacto2);
        if (receptor) receptor->Init(n);
    }
    eventoCuerda = LeeIdJaula(parametros, "FLI_SE_CORTA_CUERDA");
    eventoAbre = LeeIdJaula(parametros, "FLI_SE_ABRE_CARCEL");
    eventoAhogar = LeeIdJaula(parametros, "FLI_MATAR_OCUPANTES");
    return 0;
}

int ComporCarcelBambu::SetBicho(Bicho* dueno) {
    if (int r = ComporMarco::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    dueno->tipo = kTipo;
    dueno->datosTipo = nullptr;
    if (receptor) receptor->SetValor(dueno);
    // The height at which the cage hangs is taken at this moment, so the owner must already be in
    // place. ColocaSombra measures the progress of the fall from it.
    alturaInicio = dueno->pos[2];
    return 0;
}

void ComporCarcelBambu::QuitaBicho() {
    // Done before the base lets go of the owner, so the receptor does not keep an entity it no
    // longer belongs to.
    if (receptor) receptor->ClearValor();
    ComporMarco::QuitaBicho();
}

// The animation follows the state: swinging while it hangs, still in any other.
void ComporCarcelBambu::PostInit() {
    if (!activo || !bicho) return;
    bicho->SetAnimacion(estado == COLGADA ? kAnimJaulaMeneandose : kAnimJaulaQuieta, -1.0f, 1.0f);
    if (eventoAhogar && g_Mundo && g_Mundo->mision) g_Mundo->mision->AddReceptorEvento(eventoAhogar, bicho);
    bicho->ApplyOpcionModelo();
}

void ComporCarcelBambu::Mensaje(int32_t evento, intptr_t parametro) {
    if (!activo || !bicho) return;
    switch (evento) {
        case kCuerdaCortada:
            // The rope can be cut once, since the state leaves COLGADA here and nothing in this
            // class returns to it while running. A polygon is required because the height of the
            // floor comes from it.
            if (estado != COLGADA || !bicho->poligono) return;
            LanzaEventoJaula(eventoCuerda);
            estado = CAYENDO;
            alturaSuelo = GetAlturaPlano(bicho->poligono, bicho->pos[0], bicho->pos[1]);
            alturaSueloValida = true;
            bicho->ResetOpcionModelo();
            break;
        case MSG_EVENTO_MISION:
            // Only noted here; the drowning is done by Prisioneros in the next Update.
            if (eventoAhogar && parametro == intptr_t(eventoAhogar)) ahogar = 1;
            break;
        case MSG_USADO:
            // The cage cannot be opened while it hangs or falls, only once it is in the water or
            // at rest.
            if (estado != HUNDIENDOSE_ARRIBA && estado != HUNDIENDOSE_ABAJO && estado != PARADA) return;
            // An empty cage ignores the use, so its event is not fired again after everyone has
            // left.
            if (!bicho->contenido || bicho->contenido->GetNum() <= 0) return;
            // Lasts until the end of the next Update, which clears it.
            abierta = 1;
            LanzaEventoJaula(eventoAbre);
            bicho->SetConjuntoAnimaciones(kAnimacionesAbierta);
            SueltaPrisioneros();
            break;
        default: ComporMarco::Mensaje(evento, parametro); break;
    }
}

void ComporCarcelBambu::Update() {
    if (!activo || !bicho) return;
    // The floor height is not restored by a load, so it is worked out again here from the polygon
    // the cage is on now.
    if (!alturaSueloValida && bicho->poligono) {
        alturaSuelo = GetAlturaPlano(bicho->poligono, bicho->pos[0], bicho->pos[1]);
        alturaSueloValida = true;
    }
    switch (estado) {
        case COLGADA: bicho->SetPosModeloAux(posSombra[0], posSombra[1], posSombra[2]); break;
        case CAYENDO: Cae(); break;
        case HUNDIENDOSE_ARRIBA: HundeArriba(); break;
        case HUNDIENDOSE_ABAJO: HundeAbajo(); break;
        case PARADA:
            bicho->SetValorModeloAux(0);
            bicho->SetPosModeloAux(posSombra[0], posSombra[1], posSombra[2]);
            break;
        default: break;
    }
    // The state is read after the step above, so the tick of the splash already pushes as a
    // sinking cage, and the tick that reaches the bottom no longer does.
    if (estado == CAYENDO || estado == HUNDIENDOSE_ARRIBA || estado == HUNDIENDOSE_ABAJO) Empuja();
    if (estado != ENSUELO) Prisioneros();
    abierta = 0;
}

// caido is the drop of the present tick, not the total, because it is taken from a position that
// has already moved. It grows by a velocity that grows too: the first three ticks drop 1, 3 and 6
// times kAceleracionCaida, 10 times in all.
void ComporCarcelBambu::Cae() {
    velocidad += kAceleracionCaida;
    caido += velocidad;
    float z = bicho->pos[2] - caido;
    // The preferred drawing order is removed in the last 20 units above the floor. A fast fall can
    // jump over that band in one tick, so it is removed again on landing.
    if (z >= alturaSuelo && z <= alturaSuelo + 20 && bicho->animador) bicho->animador->QuitaOrdenPreferente(true);
    // Strictly below: a cage that stops exactly at floor height stays in CAYENDO for one more
    // tick. The height is clamped so that sinking starts from the surface itself.
    if (z < alturaSuelo) {
        z = alturaSuelo;
        estado = HUNDIENDOSE_ARRIBA;
        bicho->ResetOpcionModelo();
        bicho->SetValorModeloAux(0);
        Salpica();
        bicho->SetAnimacion(kAnimJaulaQuieta, -1.0f, 1.0f);
        if (bicho->animador) bicho->animador->QuitaOrdenPreferente(true);
    }
    MueveJaula(bicho, bicho->pos[0], bicho->pos[1], z);
    // After the move, because the shadow depends on the new height.
    ColocaSombra();
}

// The shadow slides from its data point to under the cage as it falls. Starting at 300 over a
// floor at 100, a cage at 150 gives m = 1 - 50 / 200 = 0.75, so the shadow has covered three
// quarters of the way in x and y. Its height stays that of the data point.
void ComporCarcelBambu::ColocaSombra() {
    const float h = bicho->poligono ? GetAlturaPlano(bicho->poligono, bicho->pos[0], bicho->pos[1]) : alturaSuelo;
    const float alto = alturaInicio - h;
    // A cage that started on its floor has its shadow under it.
    const float m = alto != 0 ? 1.0f - (bicho->pos[2] - h) / alto : 1.0f;
    bicho->SetPosModeloAux(posSombra[0] + m * (bicho->pos[0] - posSombra[0]),
                           posSombra[1] + m * (bicho->pos[1] - posSombra[1]), posSombra[2]);
}

void ComporCarcelBambu::HundeArriba() {
    bicho->SetValorModeloAux(0);
    MueveJaula(bicho, bicho->pos[0], bicho->pos[1], bicho->pos[2] - kHundimientoArriba);
    const float h = bicho->poligono ? GetAlturaPlano(bicho->poligono, bicho->pos[0], bicho->pos[1]) : alturaSuelo;
    // The model receives the whole units sunk below the surface: at height 92.5 under a surface at
    // 100 it gets 7.
    bicho->SetModoModelo(int32_t(std::floor(std::fabs(bicho->pos[2] - h))));
    // The counter goes up before the test, so the change of scenario comes on the tick after
    // kTicksHundidoArriba.
    if (++ticksHundido <= kTicksHundidoArriba) return;
    if (bicho->animador) bicho->animador->UpdateOrdenacion();
    // The scenario below is looked up by polygon if there is one and by scenario otherwise; -1
    // makes the sector null and ends in the resting case.
    const int32_t destino = !g_Mundo          ? -1
                            : bicho->poligono ? g_Mundo->GetDestinoBuceo(bicho->poligono)
                                              : g_Mundo->GetDestinoBuceo(bicho->escenario);
    Sector* s = SectorJaula(destino);
    // The same coordinates are used in the scenario below, so both must share one coordinate
    // system.
    PoligonoSuelo* pol = s ? s->FindPoligonoZ(bicho->pos[0], bicho->pos[1], bicho->pos[2]) : nullptr;
    // Undone before the two outcomes part, since the depth given to the model counts only from the
    // surface.
    bicho->SetModoModelo(0);
    bicho->ResetOpcionModelo();
    if (!pol) {
        // No scenario or bottom below: the cage rests where it sank to.
        estado = PARADA;
        bicho->ApplyOpcionModelo();
        return;
    }
    const float p[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2]};
    bicho->SetPosicionPoligono(p, pol, bicho->angulo);
    // From here on the floor is the bottom of the scenario below, which HundeAbajo uses as its
    // limit.
    alturaSuelo = GetAlturaPlano(pol, p[0], p[1]);
    estado = HUNDIENDOSE_ABAJO;
}

// Steady sinking with no acceleration. The last step is clamped to the bottom, and the model
// option removed when the rope was cut is applied again, as for a cage at rest.
void ComporCarcelBambu::HundeAbajo() {
    float z = bicho->pos[2] - kHundimientoAbajo;
    if (z < alturaSuelo) {
        z = alturaSuelo;
        estado = PARADA;
        bicho->ApplyOpcionModelo();
    }
    MueveJaula(bicho, bicho->pos[0], bicho->pos[1], z);
    bicho->SetValorModeloAux(0);
}

void ComporCarcelBambu::Salpica() {
    // A scenario with no sector is passed on as -1.
    const int32_t esc = SectorJaula(bicho->escenario) ? bicho->escenario : -1;
    const int32_t categoria = bicho->bando != BANDO_ALIADO ? 2 : 1;
    PlaySonidoEnPosCategoria(IdCuatroLetras("ZAMB"), Vec3{bicho->pos[0], bicho->pos[1], bicho->pos[2]}, esc, categoria,
                             nullptr, kVolumenSalpicadura);
    AddRuido(IdCuatroLetras("CHP2"), bicho->pos, bicho->poligono, bicho);
    LanzaSalpicaduraSalto(bicho, bicho->pos, bicho->poligono);
}

// Pushes entities out from the cage's centre. It first gathers those within the radius from the
// grid cells around and moves them afterwards, because moving an entity can change the very grid
// being walked.
void ComporCarcelBambu::Empuja() {
    Sector* s = bicho->poligono ? bicho->poligono->GetSector() : nullptr;
    if (!g_Mundo || !s || !s->rejillasBichos[1].IsConstruida()) return;
    const RejillaBichos& r = s->rejillasBichos[1];
    // A fresh mark for this search: an entity listed in several cells is gathered once, or it
    // would be pushed several steps in a tick.
    const uint32_t marca = uint32_t(g_Mundo->NuevaMarcaBusquedaBichos());
    const float cx = bicho->pos[0], cy = bicho->pos[1], cz = bicho->pos[2];
    int32_t c0 = 0, f0 = 0, c1 = 0, f1 = 0;
    // The cells of two opposite corners bound the square around the circle; the distance test
    // below removes those in its corners.
    r.GetCelda(cx - kRadioEmpuje, cy - kRadioEmpuje, c0, f0);
    r.GetCelda(cx + kRadioEmpuje, cy + kRadioEmpuje, c1, f1);
    std::vector<Bicho*> empujados;
    for (int32_t f = f0; f <= f1; f++)
        for (int32_t c = c0; c <= c1; c++) {
            const CeldaBichos* celda = r.GetCeldaEn(c, f);
            if (!celda) continue;
            r.RecorreBichos(*celda, [&](Bicho* x) {
                if (x == bicho || x->marcaBusqueda == marca) return;
                const float dx = x->pos[0] - cx, dy = x->pos[1] - cy;
                // Squared distances save a root. An entity exactly on the radius is left alone.
                if (dx * dx + dy * dy >= kRadioEmpuje * kRadioEmpuje) return;
                // The height range includes the cage's own level and excludes its upper limit;
                // anything below the cage is not pushed.
                if (x->pos[2] < cz || x->pos[2] >= cz + kAlturaEmpuje) return;
                x->marcaBusqueda = marca;
                empujados.push_back(x);
            });
        }
    for (Bicho* x : empujados) {
        const float dx = x->pos[0] - cx, dy = x->pos[1] - cy;
        const float d = std::sqrt(dx * dx + dy * dy);
        // Straight under the cage's centre it is pushed along x.
        const float ux = d > 0 ? dx / d : 1.0f, uy = d > 0 ? dy / d : 0.0f;
        // One step along the unit direction: an entity 3 and 4 units away in x and y is at
        // distance 5 and moves 0.6 and 0.8 of kPasoEmpuje.
        float p[3] = {x->pos[0] + ux * kPasoEmpuje, x->pos[1] + uy * kPasoEmpuje, x->pos[2]};
        PoligonoSuelo* pol = s->FindPoligonoZ(p[0], p[1], p[2]);
        if (!pol) {
            // With no floor one step away, a second step is added and a polygon is sought there by
            // another search. The entity is then put 20 units over that floor instead of keeping
            // its height.
            p[0] += ux * kPasoEmpuje, p[1] += uy * kPasoEmpuje;
            pol = s->FindPoligonoEncima(p[0], p[1], x->pos[2]);
            // Nowhere to stand on either way: it stays where it was.
            if (!pol) continue;
            p[2] = GetAlturaPlano(pol, p[0], p[1]) + 20;
        }
        x->SetPosicionPoligono(p, pol, x->angulo);
    }
}

// Hides on every call the prisoners that are not on the drawing list, then carries out a pending
// drowning.
void ComporCarcelBambu::Prisioneros() {
    const std::vector<Bicho*> todos = PrisionerosJaula(bicho, false);
    for (Bicho* p : todos)
        if (!(p->listasMundo & kListaDibujoJaula)) p->SetVisible(false);
    if (!ahogar) return;
    // Cleared before anything else, so the request is spent even if nobody is left alive.
    ahogar = 0;
    std::vector<Bicho*> vivos;
    for (Bicho* p : todos)
        if (p->vida > 0) vivos.push_back(p);
    // With no one alive the cage does not play the drowning animation.
    if (vivos.empty()) return;
    bicho->SetAnimacion(kAnimAhogandose, -1.0f, 1.0f);
    PlantillaOrden plantilla;
    plantilla.Set(kPlantillaAhogado);
    for (auto it = vivos.rbegin(); it != vivos.rend(); ++it) {
        MensajeImpacto m;
        // Each prisoner is named as its own shooter, so the death is not charged to anyone else.
        // The message and the template are locals, so the receiver must not keep pointers to them.
        m.tirador = *it;
        m.plantilla = &plantilla;
        (*it)->NotifyEvento(MSG_IMPACTO, reinterpret_cast<intptr_t>(&m));
    }
}

// Prisoners that are hidden or out of action stay in the cage. The others are gathered first,
// since dropping them changes the contents. The exit polygon is looked for at the height in the
// data, but they are put at kAlturaSalida above the cage's present height.
void ComporCarcelBambu::SueltaPrisioneros() {
    Sector* s = SectorJaula(bicho->escenario);
    PoligonoSuelo* pol = s ? s->FindPoligonoZ(posSalida[0], posSalida[1], posSalida[2]) : nullptr;
    std::vector<Bicho*> activos;
    for (Bicho* p : PrisionerosJaula(bicho, true))
        if (!(p->flagsEstado & kFueraDeAccionJaula)) activos.push_back(p);
    for (size_t i = 0; i < activos.size(); i++) {
        Bicho* p = activos[i];
        float punto[3] = {posSalida[0], posSalida[1], bicho->pos[2] + kAlturaSalida};
        // From the third on, prisoners come out at the exit point itself and keep their angle.
        if (i == 0) {
            punto[0] += kDesvioPrimerPrisionero;
            p->angulo = kAnguloPrimerPrisionero;
        } else if (i == 1) {
            punto[1] += kDesvioSegundoPrisionero;
            p->angulo = kAnguloSegundoPrisionero;
        }
        if (i < 2) {
            p->teleportPendiente = 0;
            p->flagsEstado |= kMovidoJaula;
        }
        bicho->contenido->Drop(p, punto, pol, bicho->escenario);
        p->SetVisible(true);
        // Last, when the prisoner is already out and visible; one without a motor stays at the
        // drop point.
        if (p->motor) p->motor->ColocaEnSuelo(punto, bicho->escenario, 0);
    }
}

bool ComporCarcelBambu::SerializaItems(int grabar, StreamGrabacion* s) {
    s->SerializaFloat(grabar, caido);
    s->SerializaInt32(grabar, estado);
    s->SerializaFloat(grabar, velocidad);
    for (float& v : posSalida) s->SerializaFloat(grabar, v);
    for (float& v : posSombra) s->SerializaFloat(grabar, v);
    s->SerializaInt32(grabar, ticksHundido);
    s->SerializaInt32(grabar, ahogar);
    s->SerializaInt32(grabar, abierta);
    s->SerializaInt32(grabar, eventoCuerda);
    s->SerializaInt32(grabar, eventoAbre);
    s->SerializaInt32(grabar, eventoAhogar);
    s->SerializaFloat(grabar, alturaInicio);
    // Tells the loader whether a receptor block follows, so that it can create one before reading
    // it.
    uint32_t hay = receptor ? 1 : 0;
    s->SerializaUint32(grabar, hay);
    if (s->HayError()) return false;
    if (!grabar) {
        // Forces Update to work out the floor again, as its height is not part of the save.
        alturaSueloValida = false;
        const float reales[] = {caido,        velocidad,    posSalida[0], posSalida[1], posSalida[2],
                                posSombra[0], posSombra[1], posSombra[2], alturaInicio};
        // Refuses a state outside the known range, a negative tick count or a number that is not
        // finite before any of them reaches the fall.
        if (estado < COLGADA || estado > PARADA || hay > 1 || ticksHundido < 0 ||
            !FinitosJaula(reales, int(std::size(reales))))
            return false;
        if (hay) receptor.reset(new (std::nothrow) ReceptorImpacto2);
    }
    // When loading, a receptor that could not be created also fails here, since its bytes could
    // not be read and the stream would lose its place.
    if (hay && (!receptor || receptor->Serializa(grabar, s) || s->HayError())) {
        receptor.reset();
        return false;
    }
    return true;
}

ComporJaulaBambuAcuatica::ComporJaulaBambuAcuatica() = default;

ComporJaulaBambuAcuatica::~ComporJaulaBambuAcuatica() { LiberaPropia(); }

void ComporJaulaBambuAcuatica::LiberaPropia() {
    grafico.reset();
    abierta = 0;
    eventoLiberado = 0;
    for (float& v : posSalida) v = 0;
    // The published position is kept equal to posSalida here, in Init and after a load; a new
    // place that changes one must change the other.
    datosJaula.SetPosicion(posSalida);
}

int ComporJaulaBambuAcuatica::Init(NodoMsb* parametros) {
    LiberaPropia();
    if (int r = ComporMarco::Init(parametros)) return r;
    if (parametros) parametros->GetVector3Tag("POSSALIDA", posSalida[0], posSalida[1], posSalida[2], 0, 0, 0);
    datosJaula.SetPosicion(posSalida);
    eventoLiberado = LeeIdJaula(parametros, "FLI_PRISIONERO_LIBERADO");
    return 0;
}

int ComporJaulaBambuAcuatica::SetBicho(Bicho* dueno) {
    if (int r = ComporMarco::SetBicho(dueno)) return r;
    // The owner points at a member of this object, which is why QuitaBicho takes the pointer back.
    if (dueno) dueno->tipo = kTipo, dueno->datosTipo = &datosJaula;
    return 0;
}

void ComporJaulaBambuAcuatica::QuitaBicho() {
    // Cleared only if it is still ours, so data published by someone else is not lost. It must
    // come before the base call, while bicho is still at hand.
    if (bicho && bicho->datosTipo == &datosJaula) bicho->datosTipo = nullptr;
    ComporMarco::QuitaBicho();
}

// The sector of the owner's polygon is preferred and its scenario is the fallback. The search is
// made from kAlturaBusqueda above the exit point. The result can be null.
PoligonoSuelo* ComporJaulaBambuAcuatica::PoligonoSalida() const {
    Sector* s = bicho && bicho->poligono ? bicho->poligono->GetSector() : SectorJaula(bicho ? bicho->escenario : -1);
    return s ? s->FindPoligonoZ(posSalida[0], posSalida[1], posSalida[2] + kAlturaBusqueda) : nullptr;
}

// Replaces any earlier graphic with one whose sequence follows abierta, so that flag must be set
// before calling. If creation fails there is simply no graphic, and Update then does nothing.
void ComporJaulaBambuAcuatica::CreaGrafico() {
    grafico.reset(new (std::nothrow) RepresentacionObjeto);
    if (!grafico) return;
    if (grafico->InitCilindro(bicho->escenario, kRadioGrafico, kAlturaGrafico, kAnimacionAcuatica, 1) != 0) {
        grafico.reset();
        return;
    }
    grafico->SetSecuencia(abierta ? "ABIERTA" : "CERRADA", 0);
    Bicho::ColocaRepresentacion(grafico.get(), bicho->pos, 0, bicho->escenario);
}

void ComporJaulaBambuAcuatica::PostInit() {
    if (!activo || !bicho) return;
    CreaGrafico();
    // Only a closed cage with exactly one prisoner shows it. The prisoner stays in the contents,
    // but is placed at the exit point and added to the drawing list and the scene.
    if (abierta || !bicho->contenido || bicho->contenido->GetNum() != 1) return;
    Bicho* p = bicho->contenido->GetPrimero();
    if (!p) return;
    const float punto[3] = {posSalida[0], posSalida[1], posSalida[2]};
    p->SetPosicionPoligono(punto, PoligonoSalida(), 0);
    p->escenario = bicho->escenario;
    if (g_Mundo) g_Mundo->AddBichoAListas(p, kListaDibujoJaula);
    p->SetVisible(true);
    p->AddGraficoEscena();
}

void ComporJaulaBambuAcuatica::Update() {
    if (!activo || !bicho || !grafico) return;
    // Placed again each tick before it is updated, so the graphic follows the owner if that moves.
    Bicho::ColocaRepresentacion(grafico.get(), bicho->pos, 0, bicho->escenario);
    grafico->Update();
}

void ComporJaulaBambuAcuatica::Mensaje(int32_t evento, intptr_t parametro) {
    // Using the cage and cutting it do the same thing; other messages belong to the base.
    if (evento != MSG_USADO && evento != kCortada) {
        ComporMarco::Mensaje(evento, parametro);
        return;
    }
    if (activo && bicho) Abre();
}

// Lets out the first prisoner and no more per call. An empty cage returns at once, so using it
// again does not repeat the event.
void ComporJaulaBambuAcuatica::Abre() {
    if (!bicho->contenido || bicho->contenido->GetNum() <= 0) return;
    Bicho* p = bicho->contenido->GetPrimero();
    if (!p) return;
    PoligonoSuelo* pol = PoligonoSalida();
    const float punto[3] = {posSalida[0], posSalida[1], posSalida[2]};
    // Taken out of the contents before the teleport, so the prisoner is no longer held when it
    // gets its final place.
    bicho->contenido->Drop(p, punto, pol, bicho->escenario);
    p->angulo = 0;
    p->flagsEstado |= kMovidoJaula;
    p->Teleporta(punto, 0, bicho->escenario, pol, 0);
    // Set before CreaGrafico, which chooses between the open and closed sequences by it.
    abierta = 1;
    CreaGrafico();
    // Takes away the scene graphic that PostInit added while the prisoner was held.
    p->RemoveGraficoEscena();
    // Fired last, so the mission finds the prisoner already out and the cage open.
    LanzaEventoJaula(eventoLiberado);
}

bool ComporJaulaBambuAcuatica::SerializaItems(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, abierta);
    s->SerializaInt32(grabar, eventoLiberado);
    for (float& v : posSalida) s->SerializaFloat(grabar, v);
    uint32_t hay = grafico ? 1 : 0;
    s->SerializaUint32(grabar, hay);
    if (s->HayError()) return false;
    if (!grabar) {
        // The saved exit point replaces the one from the data, so the published copy is brought up
        // to date.
        datosJaula.SetPosicion(posSalida);
        if (abierta < 0 || abierta > 1 || hay > 1 || !FinitosJaula(posSalida, 3)) return false;
        if (hay) grafico.reset(new (std::nothrow) RepresentacionObjeto);
    }
    // As with the other cage's receptor, a graphic that was saved but cannot be created or read
    // makes the load fail.
    if (hay && (!grafico || grafico->Serializa(grabar, s) || s->HayError())) {
        grafico.reset();
        return false;
    }
    return true;
}
