// Shared vision of crowd groups: the two passes, reports, adoption and the "VCHC" block.
#include "Juego/UtilesCompor/VistaCompartida.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/PuntoManejo.h"
#include "Juego/Comportamientos/LineaVision.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/StreamGrabacion.h"

#include <cmath>

// Lets the members of a group share what they see: one reports a target with Comparte, and
// UpdateVisibles hands it to members that see none themselves. Each group keeps one record per
// target, with its seers and its adopters. Reports expire: Update drops records not reported since
// its previous pass and clears the marks of the others, while UpdateVisibles offers only marked
// ones, so reports belong after Update and before UpdateVisibles. Groups and records are created
// and deleted here, whereas members are only pointed to and stay with their owners.
VistaCompartida g_VistaCompartida;

namespace {

// The first letter is in the low byte, giving 0x43484356. The same value is written before and
// after the block.
constexpr uint32_t kEtiqueta = 'V' | ('C' << 8) | ('H' << 16) | (uint32_t('C') << 24);

// The seers' own visions and the sight lines between characters.
class ServiciosVisiones : public ServiciosVistaCompartida {
public:
    // A null seer simply sees nothing, so callers get false rather than a crash.
    bool IsViendo(const Bicho* vidente, const Bicho* visto) override { return vidente && vidente->IsViendo(visto); }
    bool IsViendo2(const Bicho* vidente, const PuntoManejo* p) override { return vidente && vidente->IsViendo2(p); }
    bool TestLineaVision(Bicho* miembro, const Objetivo& objetivo) override {
        return miembro && TestLineaVisionBichos(miembro, objetivo);
    }
};
// Used whenever no other services have been set.
ServiciosVisiones g_ServiciosVisiones;

// Only members with one of these tipoArma values can adopt a target. Comparte does not ask, so the
// others can still report.
bool ArmaValida(int32_t tipo) {
    switch (tipo) {
        case 11:
        case 12:
        case 13:
        case 36:
        case 56:
        case 61:
        case 92: return true;
        default: return false;
    }
}

// Searches the sector table for the polygon's sector and returns its index. A null polygon, a
// world not yet there or an unlisted sector gives -1, which TestVisto refuses.
int32_t EscenarioDePoligono(const PoligonoSuelo* p) {
    const TablaSectores* t = g_Mundo ? g_Mundo->GetTablaSectores() : nullptr;
    if (!p || !t) return -1;
    for (int32_t i = 0; i < t->GetNumSectores(); i++)
        if (t->GetSector(i) == p->GetSector()) return i;
    return -1;
}

// A member as its character's token; loaded as the record the character's valorD points at.
int SerializaMiembro(int grabar, MiembroVistaCompartida*& m, StreamGrabacion* s) {
    Bicho* b = grabar && m ? m->bicho : nullptr;
    if (SerializaRefBichoImpl(grabar, b, s)) return 1;
    // The character's valorD must already point at its record when this runs. A null reference
    // leaves a null member, which is why the loops over members test each element.
    if (!grabar) m = b ? b->valorD : nullptr;
    return 0;
}

// Writes the count and then the members. On loading, the count is checked against the bytes left
// before any member is read, in 64 bits so that the product cannot overflow.
int SerializaMiembros(int grabar, ListaEnlazada<MiembroVistaCompartida*>& lista, StreamGrabacion* s) {
    uint32_t n = uint32_t(lista.GetNumElementos());
    s->SerializaUint32(grabar, n);
    if (s->HayError()) return 1;
    if (grabar) {
        for (IteradorLista<MiembroVistaCompartida*> it(lista); !it.IsFin(); it.Next()) {
            MiembroVistaCompartida* m = it.Get();
            if (SerializaMiembro(1, m, s)) return 1;
        }
        return 0;
    }
    // Each member reference takes at least its 4-byte length.
    if (int64_t(n) * 4 > s->GetRestante()) {
        s->MarcaError("VCHC: more members than the save holds");
        return 1;
    }
    for (uint32_t i = 0; i < n; i++) {
        MiembroVistaCompartida* m = nullptr;
        if (SerializaMiembro(0, m, s)) return 1;
        // Null members are added as well, so the loaded list is as long as the saved one.
        if (!lista.Add(m)) return 1;
    }
    return 0;
}

} // namespace

// Null brings back the default services. The object is not owned and must outlive its use here.
void VistaCompartida::SetServicios(ServiciosVistaCompartida* s) { servicios = s; }

ServiciosVistaCompartida& VistaCompartida::GetServicios() const { return servicios ? *servicios : g_ServiciosVisiones; }

int VistaCompartida::Init() {
    // A second call changes nothing, so existing groups survive it.
    if (activa) return 0;
    // Groups can be added while inactive, since AddGrupo does not check activa; they are dropped
    // here.
    VaciaGrupos();
    activa = 1;
    return 0;
}

void VistaCompartida::VaciaGrupos() {
    GrupoVistaCompartida* g = nullptr;
    while (grupos.PopPrimero(&g)) DestruyeGrupo(g);
}

// Does not tell the adopters, who would keep FL_ADOPTADO and their target. Update resets them
// beforehand and DestruyeGrupo resets the members afterwards. The record must already be out of
// its group's list.
void VistaCompartida::DestruyeVisto(VistoCompartido* v) {
    v->videntes.Vacia();
    v->adoptantes.Vacia();
    v->objetivo.Clear();
    delete v;
}

// Frees the records first, then resets the members without deleting them. The group must already
// be out of grupos.
void VistaCompartida::DestruyeGrupo(GrupoVistaCompartida* g) {
    VistoCompartido* v = nullptr;
    while (g->vistos.PopPrimero(&v)) DestruyeVisto(v);
    MiembroVistaCompartida* m = nullptr;
    while (g->miembros.PopPrimero(&m)) {
        // Loading can leave null members in the list.
        if (!m) continue;
        m->objetivo.Clear();
        m->flags = 0;
    }
    delete g;
}

void VistaCompartida::Release() {
    if (!activa) return;
    VaciaGrupos();
    activa = 0;
}

GrupoVistaCompartida* VistaCompartida::GetGrupo(int32_t clave) const {
    for (NodoLista* n = grupos.GetPrimerNodo(); n; n = grupos.GetSiguiente(n)) {
        GrupoVistaCompartida* g = ListaEnlazada<GrupoVistaCompartida*>::GetElemento(n);
        if (g->clave == clave) return g;
    }
    return nullptr;
}

bool VistaCompartida::FindGrupo(int32_t clave) const { return GetGrupo(clave) != nullptr; }

// Returns false both for a key already in use and for a failed insertion, so AddMiembro looks the
// group up first.
bool VistaCompartida::AddGrupo(int32_t clave) {
    if (GetGrupo(clave)) return false;
    auto* g = new GrupoVistaCompartida;
    g->clave = clave;
    if (grupos.Add(g)) return true;
    delete g;
    return false;
}

// Creates the group on demand. A member already in it counts as success and is not listed twice.
bool VistaCompartida::AddMiembro(int32_t clave, MiembroVistaCompartida* m) {
    if (!GetGrupo(clave) && !AddGrupo(clave)) return false;
    GrupoVistaCompartida* g = GetGrupo(clave);
    if (g->miembros.Contiene(m)) return true;
    return g->miembros.Add(m);
}

// Comparte looks here before it creates a record, which is what keeps one record per target.
VistoCompartido* VistaCompartida::FindVisto(GrupoVistaCompartida* g, const Objetivo& o) {
    for (NodoLista* n = g->vistos.GetPrimerNodo(); n; n = g->vistos.GetSiguiente(n)) {
        VistoCompartido* v = ListaEnlazada<VistoCompartido*>::GetElemento(n);
        if (v->objetivo.IsMismo(o)) return v;
    }
    return nullptr;
}

// The member gives up the target it took from the group.
void VistaCompartida::Suelta(GrupoVistaCompartida* g, MiembroVistaCompartida* m) {
    if (!(m->flags & MiembroVistaCompartida::FL_ADOPTADO)) return;
    // The record is found through the member's own target, so that target can be cleared only at
    // the end.
    VistoCompartido* v = FindVisto(g, m->objetivo);
    if (!v || !v->adoptantes.Contiene(m)) return;
    v->adoptantes.RemoveElemento(m);
    m->flags &= ~MiembroVistaCompartida::FL_ADOPTADO;
    m->objetivo.Clear();
}

// Leaves no record pointing at the member, neither as adopter nor as seer, because its owner may
// delete it next. The group stays even when it becomes empty.
void VistaCompartida::RemoveMiembro(int32_t clave, MiembroVistaCompartida* m) {
    GrupoVistaCompartida* g = GetGrupo(clave);
    if (!g || !m || !g->miembros.Contiene(m)) return;
    Suelta(g, m);
    g->miembros.RemoveElemento(m);
    // No record keeps a member that left as one of its seers.
    for (IteradorLista<VistoCompartido*> it(g->vistos); !it.IsFin(); it.Next())
        while (it.Get()->videntes.Contiene(m)) it.Get()->videntes.RemoveElemento(m);
}

// Creates a record or renews an existing one, and returns false when there is no such group, no
// member or no room in the list.
bool VistaCompartida::Comparte(int32_t clave, const Objetivo& objetivo, MiembroVistaCompartida* m) {
    GrupoVistaCompartida* g = GetGrupo(clave);
    if (!g || !m) return false;
    VistoCompartido* v = FindVisto(g, objetivo);
    const bool nuevo = v == nullptr;
    if (nuevo) v = new VistoCompartido;
    // A member that sees for itself gives up what it had adopted, which lowers that record's
    // adopter count for the others.
    Suelta(g, m);
    if (!v->videntes.Contiene(m)) v->videntes.Add(m);
    v->flags |= VistoCompartido::FL_INFORMADO;
    // Keeps the reporter from adopting a target until the next Update clears the mark.
    m->flags |= MiembroVistaCompartida::FL_VISTO;
    // For a known target the report only renews the record; its stored target is not replaced.
    if (!nuevo) return true;
    v->objetivo.Copy(objetivo);
    if (g->vistos.Add(v)) return true;
    // The new record is in no list yet, so nothing else would free it.
    DestruyeVisto(v);
    return false;
}

// Ages the reports. A record reported once survives the next Update, which clears its mark, and is
// dropped by the one after unless it is reported again.
void VistaCompartida::Update() {
    if (!activa) return;
    ServiciosVistaCompartida* sv = servicios ? servicios : &g_ServiciosVisiones;
    for (IteradorLista<GrupoVistaCompartida*> ig(grupos); !ig.IsFin(); ig.Next()) {
        GrupoVistaCompartida* g = ig.Get();
        for (NodoLista* n = g->vistos.GetPrimerNodo(); n;) {
            // Taken before the node may be removed; the seer loop below does the same.
            NodoLista* siguiente = g->vistos.GetSiguiente(n);
            VistoCompartido* v = ListaEnlazada<VistoCompartido*>::GetElemento(n);
            if (!(v->flags & VistoCompartido::FL_INFORMADO)) {
                MiembroVistaCompartida* a = nullptr;
                // Adopters are released before the record goes, so the next UpdateVisibles can
                // give them another target.
                while (v->adoptantes.PopPrimero(&a)) {
                    if (!a) continue;
                    a->flags &= ~MiembroVistaCompartida::FL_ADOPTADO;
                    a->objetivo.Clear();
                }
                g->vistos.Remove(n);
                DestruyeVisto(v);
            } else {
                v->flags &= ~VistoCompartido::FL_INFORMADO;
                v->objetivo.Update();
                for (NodoLista* k = v->videntes.GetPrimerNodo(); k;) {
                    NodoLista* sigK = v->videntes.GetSiguiente(k);
                    MiembroVistaCompartida* m = ListaEnlazada<MiembroVistaCompartida*>::GetElemento(k);
                    // Seers are tested again each pass, by character or by handling point,
                    // whichever the target holds. One that has lost sight leaves the list and may
                    // then adopt the target.
                    const bool ve = m && m->bicho &&
                                    (v->objetivo.HasBicho() ? sv->IsViendo(m->bicho, v->objetivo.GetBicho())
                                                            : sv->IsViendo2(m->bicho, v->objetivo.GetPuntoManejo()));
                    if (!ve) v->videntes.Remove(k);
                    k = sigK;
                }
            }
            n = siguiente;
        }
        // Each member has to report again to keep its mark; otherwise it becomes free to adopt.
        for (NodoLista* n = g->miembros.GetPrimerNodo(); n; n = g->miembros.GetSiguiente(n))
            if (MiembroVistaCompartida* m = ListaEnlazada<MiembroVistaCompartida*>::GetElemento(n))
                m->flags &= ~MiembroVistaCompartida::FL_VISTO;
    }
}

// Runs the cheaper tests first and the sight line last. The distance is meaningful only when the
// result is true, as early exits leave it unset.
bool VistaCompartida::TestVisto(VistoCompartido* v, MiembroVistaCompartida* m, float& distancia) {
    // Refuses records not reported since the last Update, and those the member already sees for
    // itself.
    if (!(v->flags & VistoCompartido::FL_INFORMADO) || v->videntes.Contiene(m) || !m->bicho) return false;
    Bicho* objetivo = v->objetivo.GetBicho();
    // A target character with this control bit can be adopted only by members whose tipoArma is
    // 36.
    if (objetivo && (objetivo->flagsControl & 0x10000) && m->tipoArma != 36) return false;
    PosMundo destino;
    int32_t escenario = -1;
    if (v->objetivo.HasBicho()) {
        // The target was a character that can no longer be reached through its reference.
        if (!objetivo) return false;
        destino = PosMundo{objetivo->pos[0], objetivo->pos[1], objetivo->pos[2], objetivo->poligono};
        escenario = objetivo->escenario;
    } else if (const PuntoManejo* p = v->objetivo.GetPuntoManejo()) {
        destino = p->pos;
        escenario = EscenarioDePoligono(p->pos.poligono);
    }
    // A target with neither character nor point also ends here, since escenario is still -1.
    if (escenario == -1 || !destino.poligono) return false;
    // A member at a window stands where its dummy shows it.
    const Bicho* b = m->bicho;
    const float* desde = b->pos;
    int32_t escenarioMiembro = b->escenario;
    if (b->ventana && b->dummy) {
        desde = b->dummy->pos;
        escenarioMiembro = EscenarioDePoligono(b->dummy->poligono);
    }
    // Both must be in the same sector; being close across a border is not enough.
    if (escenarioMiembro != escenario) return false;
    const double dx = double(destino.x) - desde[0], dy = double(destino.y) - desde[1],
                 dz = double(destino.z) - desde[2];
    distancia = float(std::sqrt(dx * dx + dy * dy + dz * dz));
    // A distance equal to alcance is already too far. The negated form also refuses a NaN, which a
    // plain >= would let through.
    if (!(distancia < m->alcance)) return false;
    if (!ArmaValida(m->tipoArma)) return false;
    ServiciosVistaCompartida* sv = servicios ? servicios : &g_ServiciosVisiones;
    return sv->TestLineaVision(m->bicho, v->objetivo);
}

// Spreads members over the targets: fewest adopters first, then the nearest. A free target at 20
// units beats one at 5 units that has an adopter; of two free ones at 20 and 12, the one at 12
// wins.
void VistaCompartida::EvaluaMiembro(GrupoVistaCompartida* g, MiembroVistaCompartida* m) {
    // An adopted target is kept without comparing again until its record is dropped, the member
    // reports a sighting or it leaves the group.
    if (m->flags & (MiembroVistaCompartida::FL_VISTO | MiembroVistaCompartida::FL_ADOPTADO)) return;
    VistoCompartido* mejor = nullptr;
    // The starting values also act as ceilings: a record with 9999 adopters or more would never be
    // chosen.
    int32_t menosAdoptantes = 9999;
    float menorDistancia = 9999.0f;
    for (NodoLista* n = g->vistos.GetPrimerNodo(); n; n = g->vistos.GetSiguiente(n)) {
        VistoCompartido* v = ListaEnlazada<VistoCompartido*>::GetElemento(n);
        float d = 0;
        if (!TestVisto(v, m, d)) continue;
        const int32_t adoptantes = v->adoptantes.GetNumElementos();
        // Strict comparisons, so on a full tie the record listed first stays.
        if (adoptantes < menosAdoptantes || (adoptantes == menosAdoptantes && d < menorDistancia)) {
            mejor = v;
            menosAdoptantes = adoptantes;
            menorDistancia = d;
        }
    }
    if (!mejor) return;
    m->objetivo.Copy(mejor->objetivo);
    m->flags |= MiembroVistaCompartida::FL_ADOPTADO;
    // Counted at once, so members evaluated later in the same pass already see this adopter.
    mejor->adoptantes.Add(m);
}

void VistaCompartida::UpdateVisibles() {
    if (!activa) return;
    for (IteradorLista<GrupoVistaCompartida*> ig(grupos); !ig.IsFin(); ig.Next()) {
        GrupoVistaCompartida* g = ig.Get();
        // List order matters: earlier members choose first.
        for (NodoLista* n = g->miembros.GetPrimerNodo(); n; n = g->miembros.GetSiguiente(n))
            if (MiembroVistaCompartida* m = ListaEnlazada<MiembroVistaCompartida*>::GetElemento(n)) EvaluaMiembro(g, m);
    }
}

// Saves or loads the tag, the active mark, the group count, the groups and a closing tag. Loading
// appends to grupos and does not empty it first.
int VistaCompartida::Serializa(int grabar, StreamGrabacion* s) {
    uint32_t etiqueta = kEtiqueta;
    s->SerializaUint32(grabar, etiqueta);
    s->SerializaUint8(grabar, activa);
    uint32_t n = uint32_t(grupos.GetNumElementos());
    s->SerializaUint32(grabar, n);
    if (s->HayError()) return 1;
    int r = 0;
    if (grabar) {
        for (NodoLista* k = grupos.GetPrimerNodo(); k && !r; k = grupos.GetSiguiente(k)) {
            GrupoVistaCompartida* g = ListaEnlazada<GrupoVistaCompartida*>::GetElemento(k);
            s->SerializaInt32(1, g->clave);
            if (SerializaMiembros(1, g->miembros, s)) r = 1;
            uint32_t nv = uint32_t(g->vistos.GetNumElementos());
            s->SerializaUint32(1, nv);
            for (NodoLista* j = g->vistos.GetPrimerNodo(); j && !r; j = g->vistos.GetSiguiente(j)) {
                VistoCompartido* v = ListaEnlazada<VistoCompartido*>::GetElemento(j);
                if (v->objetivo.Serializa(1, s) || SerializaMiembros(1, v->videntes, s) ||
                    SerializaMiembros(1, v->adoptantes, s))
                    r = 1;
                // The flags follow the two member lists, and the loading branch reads them in the
                // same place.
                s->SerializaUint32(1, v->flags);
            }
        }
    } else if (int64_t(n) * 12 > s->GetRestante()) {
        // Each group takes at least its key and two counts.
        s->MarcaError("VCHC: more groups than the save holds");
        r = 1;
    } else {
        for (uint32_t i = 0; i < n && !r; i++) {
            auto* g = new GrupoVistaCompartida;
            s->SerializaInt32(0, g->clave);
            // Stays 0 if the members fail to load, so the record loop is skipped.
            uint32_t nv = 0;
            if (SerializaMiembros(0, g->miembros, s)) r = 1;
            if (!r) s->SerializaUint32(0, nv);
            // Each record takes at least its target and three words.
            if (!r && (s->HayError() || int64_t(nv) * (Objetivo::kBytesMinimos + 12) > s->GetRestante())) {
                s->MarcaError("VCHC: more records than the save holds");
                r = 1;
            }
            for (uint32_t j = 0; j < nv && !r; j++) {
                auto* v = new VistoCompartido;
                if (v->objetivo.Serializa(0, s) || SerializaMiembros(0, v->videntes, s) ||
                    SerializaMiembros(0, v->adoptantes, s))
                    r = 1;
                s->SerializaUint32(0, v->flags);
                // A record that failed is not yet in the group, so it is freed on its own;
                // DestruyeGrupo would not find it.
                if (r || s->HayError() || !g->vistos.Add(v)) {
                    DestruyeVisto(v);
                    r = 1;
                }
            }
            if (r || !grupos.Add(g)) {
                // Frees a partly read group with the records it already holds and resets the
                // members read so far. Groups completed earlier stay in the list.
                DestruyeGrupo(g);
                r = 1;
            }
        }
    }
    // The closing tag is handled only after every group went through; a failure leaves the stream
    // where it stopped.
    if (!r) {
        etiqueta = kEtiqueta;
        s->SerializaUint32(grabar, etiqueta);
    }
    return r || s->HayError() ? 1 : 0;
}
