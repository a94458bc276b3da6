// The patrol's alert: what the soldiers report goes to the perception, and the known targets are
// sorted by distance to the leader and handed to the soldiers best placed for them.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContadoresBicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Patrullas/ComporPatrullero.h"
#include "Juego/Patrullas/EntePatrulla.h"
#include "Juego/Patrullas/UtilesPatrulla.h"
#include "Juego/Sentidos/Vista.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// These weights are added to squared distances in Puntuacion, where the lowest score wins: a
// negative total attracts the target to the soldier.
constexpr float kPesoOrdenSobreObjetivo = -10000000.0f;
constexpr float kPesoAcercandose = -19000000.0f;
constexpr float kPesoTerminado = 4000000.0f;
constexpr float kPesoVigilado = 2000000.0f;
constexpr float kPesoMismoEscenario = 3000000.0f;
// A score must be below this for a soldier to be chosen at all.
constexpr float kPuntuacionTope = 100000000.0f;

// Linear search for the polygon's sector in the world's table. Gives -1 for a null polygon,
// without a world or table, or when the sector is not listed.
int32_t IndiceSectorAlerta(const PoligonoSuelo* p) {
    const TablaSectores* t = g_Mundo ? g_Mundo->GetTablaSectores() : nullptr;
    if (!p || !t) return -1;
    for (int32_t i = 0; i < t->GetNumSectores(); i++)
        if (t->GetSector(i) == p->GetSector()) return i;
    return -1;
}

float Distancia2Alerta(const float a[3], const PosMundo& b) {
    const float dx = a[0] - b.x, dy = a[1] - b.y, dz = a[2] - b.z;
    return dx * dx + dy * dy + dz * dz;
}

} // namespace

void EntePatrulla::InformaAgresor(Bicho* b) {
    if (!b) return;
    Objetivo o;
    o.SetBicho(b);
    percepcion.AnadeAgresor(o);
}

void EntePatrulla::InformaVistos(const std::vector<EntradaPercibida>* bichos,
                                 const std::vector<EntradaPercibida>* puntos, const std::vector<Ruido*>* sonidos) {
    // Under its group script the patrol sees and hears only what the script lets it react to.
    if ((modo & 0xF) == 3 && script) {
        // Bit 0 of the script's flags lets characters and points through, bit 1 sounds; what is
        // blocked reaches the perception as a null list.
        if (!(script->flags & 1)) bichos = nullptr, puntos = nullptr;
        if (!(script->flags & 2)) sonidos = nullptr;
    }
    percepcion.AnadeVisto(bichos, puntos, sonidos);
}

// Lower is better. A soldier 100 units away in the target's scenario scores 10000 - 3000000 =
// -2990000, and -4990000 if already watching it; one in another scenario gets +3000000. Other
// terms being equal, beyond about 2449 units (squared, 6000000) the soldier in the same scenario
// loses its advantage.
float EntePatrulla::Puntuacion(const ComporPatrullero* c, const Objetivo& t) const {
    float s = 0;
    // A soldier whose current notice already names this character is strongly preferred, which
    // keeps targets from hopping between soldiers; notice 23 weighs more than the others.
    if (c->IsObjetivoAvisoValido() && c->GetBichoObjetivoAviso() == t.GetBicho())
        s = c->aviso.tipo == 23 ? kPesoAcercandose : kPesoOrdenSobreObjetivo;
    if (c->flags & (ComporPatrullero::kHecho | ComporPatrullero::kFallido)) s -= kPesoTerminado;
    if (c->IsVigilando(&t)) s -= kPesoVigilado;
    const Bicho* b = c->GetBicho();
    if (!b) return s + kPesoMismoEscenario;
    const PosMundo& pos = t.GetPosicion();
    if (pos.poligono) {
        // A target with a polygon is judged by that polygon alone: if its sector is not the
        // soldier's scenario, the character's own position is not tried.
        if (IndiceSectorAlerta(pos.poligono) == b->escenario)
            return Distancia2Alerta(b->pos, pos) + s - kPesoMismoEscenario;
    } else if (const Bicho* e = t.GetBicho(); e && e->escenario == b->escenario) {
        PosMundo p;
        p.x = e->pos[0], p.y = e->pos[1], p.z = e->pos[2];
        return Distancia2Alerta(b->pos, p) + s - kPesoMismoEscenario;
    }
    return s + kPesoMismoEscenario;
}

// Gives -1 if no member qualifies. Members without a soldier's behaviour are skipped, and so are
// those with kObjetivo when soloLibres is set. The walk runs from the last member down with a
// strict comparison, so on a tie the higher index stays.
int32_t EntePatrulla::MejorIndice(const Objetivo& t, bool soloLibres) const {
    int32_t mejor = -1;
    float tope = kPuntuacionTope;
    for (uint32_t i = numMiembros; i-- > 0;) {
        const ComporPatrullero* c = GetComporMiembro(i);
        if (!c || (soloLibres && (c->flags & ComporPatrullero::kObjetivo))) continue;
        const float s = Puntuacion(c, t);
        if (s < tope) tope = s, mejor = int32_t(i);
    }
    return mejor;
}

ComporPatrullero* EntePatrulla::MejorSoldado(const Objetivo& t) const {
    const int32_t i = MejorIndice(t, false);
    return i < 0 ? nullptr : GetComporMiembro(uint32_t(i));
}

// Ranks by Puntuacion, so current notices, finished flags and watching count along with distance.
Bicho* EntePatrulla::MiembroMasCercano(Bicho* b) const {
    Objetivo t;
    t.SetBicho(b);
    const int32_t i = MejorIndice(t, false);
    return i < 0 ? nullptr : GetMiembro(uint32_t(i));
}

// Puts targets in the leader's sector first, nearest first; those elsewhere follow in no
// particular order. With A elsewhere and B and C in the sector at 50 and 20 units, A, B, C becomes
// C, B, A. The order matters because AvisaObjetivos serves just the first n.
void EntePatrulla::OrdenaObjetivos() {
    std::vector<ObjetivoConocido>& v = percepcion.GetObjetivosConocidos();
    const PosMundo& cabeza = GetPosCabezaONula();
    const float lider[3] = {cabeza.x, cabeza.y, cabeza.z};
    // Without a polygon at the head this is -1, and targets whose polygon gives no index then
    // match it.
    const int32_t sector = IndiceSectorAlerta(cabeza.poligono);
    auto enSector = [&](const ObjetivoConocido& k) {
        return IndiceSectorAlerta(k.objetivo.GetPosicion().poligono) == sector;
    };
    for (size_t i = 0; i < v.size(); i++)
        for (size_t j = i + 1; j < v.size(); j++)
            if (enSector(v[j]) && (!enSector(v[i]) || Distancia2Alerta(lider, v[j].objetivo.GetPosicion()) <
                                                          Distancia2Alerta(lider, v[i].objetivo.GetPosicion())))
                std::swap(v[i], v[j]);
}

// Gives each of the first n targets to the soldier that MejorSoldadoLibre picks for it, so targets
// at the front of the list get first choice.
void EntePatrulla::AvisaObjetivos(size_t n, int32_t tipoAviso) {
    std::vector<ObjetivoConocido>& v = percepcion.GetObjetivosConocidos();
    n = std::min(n, v.size());
    for (size_t i = 0; i < n; i++) {
        const int32_t m = MejorSoldadoLibre(v[i].objetivo);
        if (m < 0) continue;
        Aviso a;
        a.AvisoObjetivo(tipoAviso, v[i].objetivo);
        // The unsigned cast before the remainder keeps the value within 0 to 8.
        if (tipoAviso == 21) a.dato = int32_t(uint32_t(aleatorio.Next()) % 9);
        GetComporMiembro(uint32_t(m))->RecibeAviso(a);
    }
}

// The count is taken once, before the first notice goes out, so it does not shrink while soldiers
// are being assigned.
void EntePatrulla::ReparteObjetivos() { AvisaObjetivos(NumSoldadosLibres(), 21); }
void EntePatrulla::AcercaTodos() { AvisaObjetivos(percepcion.GetObjetivosConocidos().size(), 23); }
void EntePatrulla::AtacaPrimeros() { AvisaObjetivos(NumSoldados(), 22); }
void EntePatrulla::AtacaTodos() { AvisaObjetivos(NumSoldadosLibres(), 22); }
void EntePatrulla::MiraTodos() { AvisaObjetivos(NumSoldadosLibres(), 32); }

// Renews the attack for soldiers that carry a valid target in their notice but have none of the
// three flags set.
void EntePatrulla::AtacaConocidos() {
    const std::vector<ObjetivoConocido>& v = percepcion.GetObjetivosConocidos();
    for (uint32_t i = 0; i < numMiembros; i++) {
        ComporPatrullero* c = GetComporMiembro(i);
        if (!c || (c->flags & (ComporPatrullero::kObjetivo | ComporPatrullero::kHecho | ComporPatrullero::kFallido)) ||
            !c->IsObjetivoAvisoValido())
            continue;
        Objetivo t(c->aviso.objetivo);
        // The perception's entry for the same character replaces the copy from the notice, so the
        // new notice carries what the patrol knows now; with no such entry the old target is kept.
        for (const ObjetivoConocido& k : v)
            if (k.objetivo.GetBicho() == t.GetBicho()) {
                t = k.objetivo;
                break;
            }
        Aviso a;
        a.AvisoObjetivo(22, t);
        c->RecibeAviso(a);
    }
}

bool EntePatrulla::HayObjetivoNoDetenible() const {
    for (const ObjetivoConocido& k : percepcion.GetObjetivosConocidos())
        if (const Bicho* b = k.objetivo.GetBicho();
            b && b->interfaz && (!b->detenible || (b->contadores && b->contadores->HasA())))
            return true;
    return false;
}

bool EntePatrulla::HayObjetivoVehiculo() const {
    for (const ObjetivoConocido& k : percepcion.GetObjetivosConocidos())
        if (const Bicho* b = k.objetivo.GetBicho(); b && b->tipo == TPB_VEHICULO) return true;
    return false;
}

bool EntePatrulla::NoPuedeDetener() const {
    const size_t k = percepcion.GetObjetivosConocidos().size();
    // Arresting needs more soldiers than known targets and prisoners together: with 2 targets and
    // 1 prisoner, 3 soldiers are too few and 4 suffice.
    return !detiene || alarma || NumSoldados() <= k + NumPrisioneros() || HayObjetivoNoDetenible() ||
           HayObjetivoVehiculo();
}

bool EntePatrulla::ObjetivoVigilado(Bicho* b) const {
    if (!b) return false;
    Objetivo t;
    t.SetBicho(b);
    for (uint32_t i = 0; i < NumSoldados(); i++)
        if (const ComporPatrullero* c = GetComporMiembro(i); c && c->IsVigilando(&t)) return true;
    return false;
}

// Stimulus intake.

void EntePatrulla::VuelveARuta() {
    percepcion.SetNivel(0);
    estimulo.Init();
    sinFallos = 1;
    Bicho* lider = GetLider();
    if (!lider || NumSoldados() < 2) return;
    Aviso a;
    AvisoIrYGirar(a, GetPosCabezaONula(), GetAnguloCabeza());
    AvisaColumna(a);
}

void EntePatrulla::BajaArmasTodos() {
    Aviso a;
    AvisoTipo(a, 9);
    for (uint32_t i = 0; i < numMiembros; i++)
        if (ComporPatrullero* c = GetComporMiembro(i))
            c->RecibeAviso(a);
        else
            AvisaNoSoldado(i, a);
}

Bicho* EntePatrulla::GetObjetivoAviso() const { return GetObjetivo<Bicho>(objetivoAviso); }

// The character is fetched and told before the reference is reset, since afterwards it could no
// longer be reached.
void EntePatrulla::AvisaObjetivoAviso() {
    if (Bicho* b = GetObjetivo<Bicho>(objetivoAviso)) b->NotifyEvento(87, 0);
    RefSegura::Reset(&objetivoAviso);
}

void EntePatrulla::IniciaAlerta() {
    SalEstado();
    EntraEnAlerta();
}

// Does not leave the previous state itself; IniciaAlerta calls SalEstado first for that.
void EntePatrulla::EntraEnAlerta() {
    SuspendeScript();
    SetFlagsVistaMiembros(flagsVista);
    percepcion.SetNivel(uint32_t(estimulo.GetNivel()));
    AvisaObjetivoAviso();
    Aviso a;
    AvisaNoSoldados(AvisoTipo(a, 37));
    ReparteObjetivos();
    contador = 100;
    SetEstado(EPAT_ALERTA);
}

// To the attack when arresting is ruled out, else regrouping once everybody is done; false when
// the alert goes on.
bool EntePatrulla::DecideAlerta() {
    // Tested before regrouping, so the pursuit starts even if everybody is already done.
    if (NoPuedeDetener()) {
        SalEstado();
        SetEstado(EPAT_PERSECUCION);
        return true;
    }
    return Reagrupa();
}

bool EntePatrulla::Reagrupa() {
    if (!TodosListos()) return false;
    SalEstado();
    BajaArmasTodos();
    SetEstado(EPAT_REAGRUPANDO);
    return true;
}

void EntePatrulla::TerminaReaccion() {
    SalEstado();
    VuelveARuta();
    SetEstado(EPAT_PATRULLANDO);
}

// Runs one step of the current reaction; false means the state is not one of these and was not
// handled here.
bool EntePatrulla::UpdateAlerta() {
    switch (estado) {
        case EPAT_ALERTA:
            OrdenaObjetivos();
            ReparteObjetivos();
            // contador is tested before it is lowered and just when DecideAlerta kept the state:
            // starting from 100, the 101st undecided update moves on to the long alert.
            if (!DecideAlerta() && contador-- == 0) {
                SalEstado();
                SetEstado(EPAT_ALERTA_LARGA);
            }
            return true;
        case EPAT_PERSECUCION:
            // Checked first, so that no fresh attack notices go out once everybody is done.
            if (Reagrupa()) return true;
            OrdenaObjetivos();
            // The nearest targets are served first, then soldiers with an earlier target are
            // renewed, and the last call uses whoever is still free.
            AtacaPrimeros();
            AtacaConocidos();
            AtacaTodos();
            return true;
        case EPAT_ALERTA_LARGA:
            OrdenaObjetivos();
            AcercaTodos();
            ReparteObjetivos();
            DecideAlerta();
            return true;
        case EPAT_REAGRUPANDO:
            if (TodosListos()) TerminaReaccion();
            return true;
        case EPAT_AVISANDO:
            // Counts down just on updates in which ProcesaEstimulos returns false. The return
            // keeps the check below from ending the reaction a second time.
            if (!ProcesaEstimulos() && contador-- == 0) {
                TerminaReaccion();
                return true;
            }
            // Also true when the reference no longer yields a character, because ObjetivoVigilado
            // answers false for null.
            if (!ObjetivoVigilado(GetObjetivo<Bicho>(objetivoAviso))) {
                AvisaObjetivoAviso();
                TerminaReaccion();
            }
            return true;
        default: return false;
    }
}
