// The weapon list: entries by item and side, the scan of the owner's contents, the table of
// usable weapons, the best weapon and the saved blocks.
#include "Juego/Disparo/ListaArmas.h"

#include "Juego/Armas/ArmaInventario.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Disparo/Disparo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Proyectiles/TiposArmaDisparador.h"
#include "utils/StreamGrabacion.h"

#include <new>

namespace {

// Gives 0 when the item or its type data is missing, so callers read such an item as empty. The
// index is not range-checked.
int32_t PalabraItem(const Bicho* b, int i) { return b && b->datosTipo ? b->datosTipo->palabras[i] : 0; }

// These are the same types that EntradaArma::GetTipoArma has cases for. A weapon type must be in
// both places: without this one the scan skips the item, without the other its entry gets kind 0.
bool EsTipoArma(uint32_t t) {
    return t == TPB_PISTOLA || t == TPB_RIFLE || t == TPB_RIFLE_FRANCO || t == TPB_BAZOOKA || t == TPB_METRALLETA ||
           t == TPB_ARPON || t == uint32_t(kTipoGranadaGranadero);
}

// The magazine type a weapon type draws on; -1 for none.
int32_t TipoCargadorDe(int32_t codigo) {
    if (codigo == TPB_RIFLE_FRANCO) return 2;
    if (codigo == TPB_BAZOOKA) return 7;
    return -1;
}

// Calls f for every item the owner holds, in list order.
template <class F> void ParaContenidosArmas(Bicho* d, F&& f) {
    if (!d || !d->contenido) return;
    for (IteradorLista<EntradaContenido*> it(d->contenido->GetLista()); !it.IsFin(); it.Next())
        if (const EntradaContenido* e = it.Get(); e && e->bicho) f(e->bicho);
}

// A count read from the stream: at least 0 and no more than the bytes left allow.
bool CuentaArmasValida(int32_t n, int32_t minimoPorElemento, const StreamGrabacion* s) {
    // The product is taken in 64 bits: a corrupt count of 2^30 at 16 bytes each gives 2^34, which
    // would overflow 32 bits and could slip past the test.
    return n >= 0 && int64_t(n) * minimoPorElemento <= s->GetRestante();
}

} // namespace

// Entries ------------------------------------------------------------------------------------------

EntradaArma::EntradaArma() = default;
// Goes through Free so that the firing object gets its Release before it is deleted.
EntradaArma::~EntradaArma() { Free(); }

int32_t EntradaArma::GetTipoArma(int32_t codigoTipo, int32_t bando) {
    // Any other side gives kind 0, whatever the item. Within the two sides the same item splits by
    // side: TPB_RIFLE is 9 for BANDO_ALIADO and 7 for BANDO_ALEMAN, while TPB_METRALLETA is 1 for
    // both.
    if (bando != BANDO_ALIADO && bando != BANDO_ALEMAN) return 0;
    const bool aliado = bando == BANDO_ALIADO;
    switch (codigoTipo) {
        case TPB_PISTOLA: return aliado ? 6 : 2;
        case TPB_RIFLE: return aliado ? 9 : 7;
        case TPB_RIFLE_FRANCO: return aliado ? 5 : 8;
        case TPB_BAZOOKA: return aliado ? 10 : 0;
        case TPB_METRALLETA: return 1;
        case TPB_ARPON: return aliado ? 12 : 11;
        case kTipoGranadaGranadero: return aliado ? 14 : 13;
        default: return 0;
    }
}

// The weight GetMejor compares, higher winning: a kind 5 weapon (40) goes before a kind 1 (30),
// and that before a kind 9 (20). Kinds without a case weigh 0.
int32_t EntradaArma::GetPrioridad(int32_t t) {
    switch (t) {
        case 1:
        case 10:
        case 13:
        case 14: return 30;
        case 5:
        case 8: return 40;
        case 7:
        case 9: return 20;
        case 11:
        case 12: return 5;
        case 2:
        case 3:
        case 4:
        case 6: return 10;
        default: return 0;
    }
}

bool EntradaArma::NecesitaLinea(int32_t t) { return t == 5 || t == 8 || t == 13 || t == 14; }

// Release must run while the object still exists, hence before the reset. The mark goes back to 0
// too, so whoever refills an entry of the list has to mark it afterwards.
void EntradaArma::Free() {
    if (disparo) disparo->Release();
    disparo.reset();
    valido = 0;
    marca = 0;
    dueno = item = nullptr;
    tipo = codigo = prioridad = 0;
    necesitaMunicion = necesitaLinea = 0;
}

// Expects an entry just emptied by Free. It leaves item alone, since SetItem has already put it
// there. The entry becomes valid even when 1 is returned for a firing object that could not be
// made or started.
int EntradaArma::Construye(int32_t codigoTipo, Bicho* d) {
    const int32_t bando = d ? d->bando : -1;
    dueno = d;
    codigo = codigoTipo;
    tipo = GetTipoArma(codigoTipo, bando);
    // Decides whether RehaceTabla looks for a magazine for this weapon; the same rifle in the
    // hands of the other side fires without one.
    necesitaMunicion = bando == BANDO_ALIADO && codigoTipo == TPB_RIFLE_FRANCO;
    necesitaLinea = NecesitaLinea(tipo);
    prioridad = GetPrioridad(tipo);
    valido = 1;
    disparo.reset(CreaDisparoTipo(tipo));
    // Kinds 0 and 17 have no firing object by design, so null is a success for them; for another
    // kind it means the creation failed.
    if (!disparo) return tipo != 0 && tipo != 17 ? 1 : 0;
    if (disparo->Init(d) != 0) {
        disparo.reset();
        return 1;
    }
    return 0;
}

int EntradaArma::SetItem(Bicho* objeto, Bicho* d) {
    Free();
    // Set after Free, which would clear it. A null item is built with type code 0.
    item = objeto;
    return Construye(objeto ? int32_t(objeto->tipo) : 0, d);
}

// The item stays null here. That null is how the saved references tell the owner's own weapon from
// a carried one.
int EntradaArma::SetTipo(int32_t codigoTipo, Bicho* d) {
    Free();
    return Construye(codigoTipo, d);
}

// Save and load share this one path, so the order of the calls is the format. Loading starts from
// an emptied entry, and a failure in either direction empties it and returns 1.
int EntradaArma::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Free();
    s->SerializaUint8(grabar, valido);
    if (s->HayError() || valido > 1) {
        if (!s->HayError()) s->MarcaError("weapon entry: bad valid byte");
        Free();
        return 1;
    }
    // An invalid entry is its valid byte alone; both directions stop here and stay in step.
    if (!valido) return 0;
    s->SerializaInt32(grabar, marca);
    if (SerializaRefBicho(grabar, dueno, s) || SerializaRefBicho(grabar, item, s)) {
        Free();
        return 1;
    }
    s->SerializaInt32(grabar, tipo);
    s->SerializaInt32(grabar, codigo);
    s->SerializaUint8(grabar, necesitaMunicion);
    s->SerializaUint8(grabar, necesitaLinea);
    s->SerializaInt32(grabar, prioridad);
    // Presence is stored apart from the kind, because an entry may lack its firing object even
    // when its kind normally has one.
    int32_t presente = disparo ? 1 : 0;
    s->SerializaInt32(grabar, presente);
    if (s->HayError()) {
        Free();
        return 1;
    }
    if (!grabar) {
        // Checked before the kind is used to create an object, so a damaged value ends the load
        // here.
        if (tipo < 0 || tipo >= kNumTiposArmaDisparador || necesitaMunicion > 1 || necesitaLinea > 1) {
            s->MarcaError("weapon entry: weapon kind out of range");
            Free();
            return 1;
        }
        if (presente) {
            // The new object is not given Init; its own Serializa, called below, reads its state.
            disparo.reset(CreaDisparoTipo(tipo));
            if (!disparo) {
                s->MarcaError("weapon entry: a firing object for a kind that has none");
                Free();
                return 1;
            }
        }
    }
    if (disparo && disparo->Serializa(grabar, s)) {
        Free();
        return 1;
    }
    return 0;
}

// Read from the item on each call and not kept in the entry, so a magazine that runs out after
// being paired shows as empty without a table rebuild.
int32_t EntradaMunicion::GetBalas() const { return PalabraItem(item, 0); }
int32_t EntradaMunicion::GetTipoCargador() const { return PalabraItem(item, 2); }

// The list ---------------------------------------------------------------------------------------------

void ListaArmas::Clear() {
    valido = 0;
    dueno = nullptr;
    contadorTicks = 0;
    // Differs from the tick count of 0 set above, so the first unforced Refresca scans instead of
    // taking the list as up to date.
    ultimoRefresco = 0xFFFF;
}

void ListaArmas::Free() {
    armas.clear();
    municiones.clear();
    // The pairs hold plain pointers into the entries just destroyed, so the table has to go with
    // them. The capacity returns to 0 to match, and AddPar starts again from its initial size.
    tabla.clear();
    tabla.shrink_to_fit();
    capacidadTabla = 0;
    propia.Free();
}

// The own weapon is kept. The forced refresh is needed because clearing the entries leaves the old
// table pointing at destroyed ones.
int ListaArmas::Rellena(Bicho* d) {
    armas.clear();
    municiones.clear();
    dueno = d;
    Refresca(true);
    valido = 1;
    return 0;
}

int ListaArmas::SetArmaPropia(int32_t codigoTipo, Bicho* d) {
    int r = propia.SetTipo(codigoTipo, d);
    // Forced because the scan compares the owner's contents alone and would not notice a new own
    // weapon. The table is rebuilt even if SetTipo failed, and its result is passed on.
    Refresca(true);
    return r;
}

bool ListaArmas::Escanea() {
    // Each scan has its own number: held items are marked with it, and entries with another mark
    // are dropped. If the count goes from 7 to 8, an entry still at 7 belongs to an item no longer
    // held. The unsigned addition lets the count wrap without signed overflow.
    escaneo = int32_t(uint32_t(escaneo) + 1u);
    bool cambio = false;
    ParaContenidosArmas(dueno, [&](Bicho* b) {
        if (!EsTipoArma(b->tipo)) return;
        for (auto& e : armas)
            if (e->item == b) {
                // A known item keeps its entry, and with it the state of its firing object, such
                // as a burst under way.
                e->marca = escaneo;
                return;
            }
        std::unique_ptr<EntradaArma> e(new (std::nothrow) EntradaArma());
        // Without memory the item is passed over; having no entry, it is tried again at the next
        // scan.
        if (!e) return;
        e->SetItem(b, dueno);
        // Must follow SetItem, whose Free sets the mark to 0; otherwise the sweep below would drop
        // the new entry at once.
        e->marca = escaneo;
        armas.push_back(std::move(e));
        cambio = true;
    });
    for (size_t i = 0; i < armas.size();) {
        if (armas[i]->marca != escaneo) {
            // The index stays put, as the next entry moves into this place. Table pairs may now
            // point at a destroyed entry, so the change reported here must lead to RehaceTabla, as
            // Refresca does.
            armas.erase(armas.begin() + long(i));
            cambio = true;
        } else {
            i++;
        }
    }
    ParaContenidosArmas(dueno, [&](Bicho* b) {
        // A magazine whose word 0 is 0 goes unmarked, so one that has been emptied leaves the list
        // in the sweep below although the owner still holds it.
        if (b->tipo != TPB_CARGADOR || PalabraItem(b, 0) == 0) return;
        for (auto& e : municiones)
            if (e->item == b) {
                e->marca = escaneo;
                return;
            }
        std::unique_ptr<EntradaMunicion> e(new (std::nothrow) EntradaMunicion());
        if (!e) return;
        e->valido = 1;
        e->portador = dueno;
        e->item = b;
        e->marca = escaneo;
        municiones.push_back(std::move(e));
        cambio = true;
    });
    for (size_t i = 0; i < municiones.size();) {
        if (municiones[i]->marca != escaneo) {
            municiones.erase(municiones.begin() + long(i));
            cambio = true;
        } else {
            i++;
        }
    }
    return cambio;
}

void ListaArmas::AddPar(const ParArma& par) {
    if (tabla.size() == capacidadTabla) {
        // The capacity grows by a fixed step, counted here, and not by the vector's own rule.
        // RehaceTabla clears the table without touching it, so later rebuilds reuse the space.
        capacidadTabla += capacidadTabla ? kTablaArmasCrece : kTablaArmasInicial;
        tabla.reserve(capacidadTabla);
    }
    tabla.push_back(par);
}

void ListaArmas::RehaceTabla() {
    tabla.clear();
    for (auto& a : armas) {
        ParArma par{a.get(), nullptr};
        // The first magazine with rounds and the right type is taken, and two weapons may share
        // it. If none fits, the weapon is still listed, with a null magazine.
        if (a->necesitaMunicion) {
            const int32_t tipoCargador = TipoCargadorDe(a->codigo);
            for (auto& m : municiones)
                if (m->GetBalas() != 0 && m->GetTipoCargador() == tipoCargador) {
                    par.municion = m.get();
                    break;
                }
        }
        AddPar(par);
    }
    // Added last, so on equal priority GetMejor prefers a carried weapon. An own weapon of kind 0
    // is left out.
    if (propia.valido && propia.tipo != 0) AddPar(ParArma{&propia, nullptr});
}

bool ListaArmas::Refresca(bool forzar) {
    // At most one unforced scan per tick count. The result tells whether the scan found a change,
    // so a forced call can rebuild the table and still return false.
    if (!forzar && ultimoRefresco == contadorTicks) return false;
    const bool cambio = Escanea();
    if (forzar || cambio) RehaceTabla();
    ultimoRefresco = contadorTicks;
    return cambio;
}

// Takes the first match in table order, without refreshing. The pair copied out points at entries
// of the list and is good only while they exist; on false the output is untouched.
bool ListaArmas::FindPorTipo(int32_t t, ParArma& salida) const {
    for (const ParArma& p : tabla)
        if (p.arma->tipo == t) {
            salida = p;
            return true;
        }
    return false;
}

bool ListaArmas::TieneMunicion(const ParArma& par) {
    if (!par.arma) return false;
    if (!par.arma->necesitaMunicion) return true;
    return par.municion && par.municion->GetBalas() != 0;
}

bool ListaArmas::GetMejor(ParArma& salida) const {
    const ParArma* mejor = nullptr;
    for (const ParArma& p : tabla) {
        const int32_t puntos = !p.arma->necesitaMunicion || TieneMunicion(p) ? p.arma->prioridad : 0;
        // Strictly less, so the earlier pair stays on a tie: a pistol (10) followed by a rifle
        // (20) gives way to it, but a second rifle does not replace the first.
        if (!mejor || mejor->arma->prioridad < puntos) mejor = &p;
    }
    if (!mejor || (mejor->arma->necesitaMunicion && !TieneMunicion(*mejor))) return false;
    salida = *mejor;
    return true;
}

bool ListaArmas::Contiene(const ParArma& par) const {
    for (const ParArma& p : tabla)
        if (p == par) return true;
    return false;
}

// A null weapon item stands for the own weapon, whose owner is then not compared. A null magazine
// item matches only a pair without a magazine, so a weapon since paired with another magazine is
// not found.
bool ListaArmas::FindPar(const Bicho* duenoArma, const Bicho* itemArma, const Bicho* itemMunicion,
                         const Bicho* portadorMunicion, ParArma& salida) const {
    for (const ParArma& p : tabla) {
        const bool arma =
            itemArma ? p.arma != &propia && p.arma->item == itemArma && p.arma->dueno == duenoArma : p.arma == &propia;
        const bool municion =
            itemMunicion ? p.municion && p.municion->item == itemMunicion && p.municion->portador == portadorMunicion
                         : !p.municion;
        if (arma && municion) {
            salida = p;
            return true;
        }
    }
    return false;
}

// Pointers to entries mean nothing in a saved game, so a pair is stored as four references: weapon
// owner, weapon item, magazine item, carrier. On load it is looked up in the table, so the list
// must have been loaded before.
int ListaArmas::SerializaPar(int grabar, ParArma& par, StreamGrabacion* s) const {
    Bicho* refs[4] = {};
    if (grabar && par.arma) refs[0] = par.arma->dueno, refs[1] = par.arma->item;
    if (grabar && par.municion) refs[2] = par.municion->item, refs[3] = par.municion->portador;
    for (Bicho*& r : refs)
        if (SerializaRefBicho(grabar, r, s)) return 1;
    if (grabar) return 0;
    // A pair that no longer matches becomes empty and is not treated as an error.
    if (!FindPar(refs[0], refs[1], refs[2], refs[3], par)) par = ParArma{};
    return 0;
}

int ListaArmas::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // A failure at any point leaves the list empty and invalid, never half loaded; this applies to
    // a failed save as well.
    auto falla = [&] {
        Free();
        valido = 0;
        return 1;
    };
    if (!grabar) {
        Free();
        Clear();
    }
    if (SerializaActivoYDueno(grabar, valido, dueno, s)) return falla();
    if (!valido) return 0;
    // A pending scan runs before anything is written, so that the table saved pairs only entries
    // saved with it.
    // The scan leaves the counters as they were (every entry marked with the old count, the old
    // refresh tick), so that a game saved here goes on as one never saved: the next refresh scans
    // again and counts as it would have.
    if (grabar && ultimoRefresco != contadorTicks) {
        const int32_t escaneoAntes = escaneo, refrescoAntes = ultimoRefresco;
        Refresca(false);
        escaneo = escaneoAntes;
        ultimoRefresco = refrescoAntes;
        // With the count put back from 42 to 41, marks left at 42 would equal the number of the
        // next scan, and an item dropped in between would survive its sweep.
        for (auto& a : armas) a->marca = escaneoAntes;
        for (auto& m : municiones) m->marca = escaneoAntes;
    }
    s->SerializaInt32(grabar, contadorTicks);
    s->SerializaInt32(grabar, ultimoRefresco);
    s->SerializaInt32(grabar, escaneo);
    // The own weapon and both entry lists come before the table, because the pairs are resolved
    // against them on load.
    if (s->HayError() || propia.Serializa(grabar, s)) return falla();
    int32_t n = int32_t(armas.size());
    s->SerializaInt32(grabar, n);
    if (s->HayError()) return falla();
    // An entry takes at least its valid byte, so a count above the bytes left is refused before
    // anything is allocated for it.
    if (!grabar && !CuentaArmasValida(n, 1, s)) {
        s->MarcaError("weapon list: weapon entry count out of range");
        return falla();
    }
    for (int32_t i = 0; i < n; i++) {
        if (!grabar) {
            std::unique_ptr<EntradaArma> e(new (std::nothrow) EntradaArma());
            if (!e) return falla();
            armas.push_back(std::move(e));
        }
        if (armas[size_t(i)]->Serializa(grabar, s)) return falla();
    }
    n = int32_t(municiones.size());
    s->SerializaInt32(grabar, n);
    if (s->HayError()) return falla();
    if (!grabar && !CuentaArmasValida(n, 1, s)) {
        s->MarcaError("weapon list: magazine entry count out of range");
        return falla();
    }
    for (int32_t i = 0; i < n; i++) {
        if (!grabar) {
            std::unique_ptr<EntradaMunicion> e(new (std::nothrow) EntradaMunicion());
            if (!e) return falla();
            municiones.push_back(std::move(e));
        }
        EntradaMunicion& m = *municiones[size_t(i)];
        s->SerializaUint8(grabar, m.valido);
        if (s->HayError() || m.valido > 1) {
            if (!s->HayError()) s->MarcaError("weapon list: bad magazine valid byte");
            return falla();
        }
        // An invalid magazine is one byte in the stream, but it keeps its place in the list.
        if (!m.valido) continue;
        if (SerializaRefBicho(grabar, m.portador, s) || SerializaRefBicho(grabar, m.item, s)) return falla();
        s->SerializaInt32(grabar, m.marca);
        if (s->HayError()) return falla();
    }
    n = int32_t(tabla.size());
    s->SerializaInt32(grabar, n);
    if (s->HayError()) return falla();
    // Four references of at least four bytes each per pair.
    if (!grabar && !CuentaArmasValida(n, 16, s)) {
        s->MarcaError("weapon list: weapon pair count out of range");
        return falla();
    }
    if (grabar) {
        for (ParArma& p : tabla)
            if (SerializaPar(1, p, s)) return falla();
        return s->HayError() ? falla() : 0;
    }
    // Each pair is found among the entries just loaded.
    for (int32_t i = 0; i < n; i++) {
        Bicho* refs[4] = {};
        for (Bicho*& r : refs)
            if (SerializaRefBicho(0, r, s)) return falla();
        ParArma p;
        // Searches the entries, since the table is what is being built here. Unlike in
        // SerializaPar, a pair without a match fails the load.
        if (!FindEntradas(refs[0], refs[1], refs[2], refs[3], p)) {
            s->MarcaError("weapon list: a saved weapon pair matches no loaded entry");
            return falla();
        }
        AddPar(p);
    }
    return 0;
}

bool ListaArmas::FindEntradas(const Bicho* duenoArma, const Bicho* itemArma, const Bicho* itemMunicion,
                              const Bicho* portadorMunicion, ParArma& salida) {
    ParArma p;
    if (!itemArma) {
        // Here the owner of the own weapon is compared, which FindPar does not do.
        if (!propia.valido || propia.dueno != duenoArma) return false;
        p.arma = &propia;
    } else {
        for (auto& a : armas)
            if (a->valido && a->item == itemArma && a->dueno == duenoArma) {
                p.arma = a.get();
                break;
            }
        if (!p.arma) return false;
    }
    if (itemMunicion) {
        for (auto& m : municiones)
            if (m->valido && m->item == itemMunicion && m->portador == portadorMunicion) {
                p.municion = m.get();
                break;
            }
        if (!p.municion) return false;
    }
    // Written only once both halves are found, so a failed search leaves the caller's pair as it
    // was.
    salida = p;
    return true;
}
