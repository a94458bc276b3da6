// The mission's store of animation definitions and the reader of "SEC" records.
#include "Juego/Animacion/CacheDefinicionesAnimacion.h"

#include "Juego/Animacion/Representacion.h"
#include "Juego/Animacion/TablaAspectos.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "utils/NodoMsb.h"
#include "utils/TextoSinCaso.h"

#include <cmath>
#include <cstdio>
#include <new>

// Reads "SEC" records into animation definitions and owns them, handing out plain pointers that
// last until the store is emptied or deleted. GetDefinicion resolves the state id, then either
// reads a new definition or, for a named macro list, shares one for each state. LeeDefinicion does
// the reading in numbered steps whose order matters: sounds look up time marks, and anchors are
// checked against the frame count found earlier. A missing required value sets a flag that makes
// later steps skip their required reads, but the definition is still returned.
CacheDefinicionesAnimacion* g_CacheDefinicionesAnimacion = nullptr;

// Replaces any store already there, so definition pointers handed out before this call are no
// longer valid afterwards. Returns 1 when the allocation fails, which leaves the global null.
int InitCacheDefinicionesAnimacion() {
    LiberaCacheDefinicionesAnimacion();
    g_CacheDefinicionesAnimacion = new (std::nothrow) CacheDefinicionesAnimacion;
    if (!g_CacheDefinicionesAnimacion) return 1;
    g_CacheDefinicionesAnimacion->iniciado = true;
    return 0;
}

void LiberaCacheDefinicionesAnimacion() {
    delete g_CacheDefinicionesAnimacion;
    // Nulled so that a second call deletes a null pointer, which does nothing.
    g_CacheDefinicionesAnimacion = nullptr;
}

void CacheDefinicionesAnimacion::Vacia() {
    // A store that was never started, or was already emptied, is left alone.
    if (!iniciado) return;
    macros.clear();
    definiciones.clear();
    iniciado = false;
}

// Counts both kinds: two definitions without a macro and one macro list with three states give 5.
int32_t CacheDefinicionesAnimacion::GetNumDefiniciones() const {
    size_t n = definiciones.size();
    for (const EntradaMacro& m : macros) n += m.pares.size();
    return int32_t(n);
}

// Returns a pointer the store keeps owning; callers must not delete it. It is null without a
// record, for a state name that is not in the table, or when the allocation fails.
DefinicionAnimacion* CacheDefinicionesAnimacion::GetDefinicion(Representacion* rep, const NodoMsb* sec,
                                                               const char* macro, bool sinErroresConsola) {
    if (!sec) return nullptr;
    char nombre[32];
    sec->GetCadenaTag("SEC", nombre, sizeof nombre, "");
    const int32_t estado = FindIdAnimacion(nombre);
    if (estado < 0) return nullptr;
    // Without a macro nothing is shared: asking twice for the same record reads it twice and
    // stores two definitions.
    if (!macro || !*macro) {
        std::unique_ptr<DefinicionAnimacion> d = LeeDefinicion(estado, sec, sinErroresConsola, rep);
        // Taken before the move, which empties d; the object itself stays at the same address.
        DefinicionAnimacion* r = d.get();
        definiciones.push_back(std::move(d));
        return r;
    }
    // The model serves only as an identity to compare, to notice when a macro list is used over
    // another one.
    const void* modelo = rep ? static_cast<const void*>(rep->GetModelo()) : nullptr;
    for (EntradaMacro& m : macros) {
        if (!IgualTextoSinCaso(m.nombre.c_str(), macro)) continue;
        for (ParMacro& p : m.pares) {
            if (p.estado != estado) continue;
            // A shared definition keeps the indices of the model that read it first.
            if (p.definicion && modelo != m.modelo && !m.avisado) {
                // Set once for the whole list, so the warning appears one time however many states
                // are shared.
                m.avisado = true;
                std::fprintf(stderr,
                             "kstv2: macro animation list \"%s\" shared by \"%s\" over another model keeps "
                             "the first model's indices\n",
                             m.nombre.c_str(), rep ? rep->GetNombre() : "?");
            }
            return p.definicion.get();
        }
        // The list is known but not this state, so the record is read now and joins the list for
        // later calls.
        m.pares.push_back({estado, LeeDefinicion(estado, sec, sinErroresConsola, rep)});
        return m.pares.back().definicion.get();
    }
    EntradaMacro e;
    e.nombre = macro;
    e.modelo = modelo;
    e.pares.push_back({estado, LeeDefinicion(estado, sec, sinErroresConsola, rep)});
    macros.push_back(std::move(e));
    return macros.back().pares.back().definicion.get();
}

namespace {

// Binary angle of a value in units where 2^31 is a half turn: truncated, low 32 bits.
uint32_t AnguloBinario(double a) {
    // Converting an infinity or a NaN to an integer is undefined, so they give 0.
    if (!std::isfinite(a)) return 0;
    // The remainder keeps the value inside the range of int64_t, and the last cast wraps
    // negatives: -1.5 truncates to -1 and becomes 0xFFFFFFFF.
    return uint32_t(int64_t(std::fmod(std::trunc(a), 4294967296.0)));
}

// Packs up to four characters with the first in the highest byte. After the terminator the rest
// are zeros, so "AB" gives 0x41420000.
uint32_t CodigoSonido(const char* fli) {
    uint32_t c = 0;
    bool fin = false;
    for (int i = 0; i < 4; i++) {
        const uint8_t ch = fin ? 0 : uint8_t(fli[i]);
        fin = fin || !ch;
        c = (c << 8) | ch;
    }
    return c;
}

} // namespace

// Works without a representation too, but then node masks, materials and model animations cannot
// be looked up and stay unset or -1. Returns null only when the definition cannot be allocated or
// there is no record.
std::unique_ptr<DefinicionAnimacion> CacheDefinicionesAnimacion::LeeDefinicion(int32_t estado, const NodoMsb* sec, bool,
                                                                               Representacion* rep) {
    (void)estado;
    std::unique_ptr<DefinicionAnimacion> d(new (std::nothrow) DefinicionAnimacion);
    if (!d || !sec) return d;
    bool fallo = false;
    int32_t falta = 0;

    // 1. Flags and blood.
    static const struct {
        const char* clave;
        uint32_t bit;
    } kFlags[] = {
        {"AVANCE_MANUAL", ANIM_AVANCE_MANUAL},
        {"FIJARPOSREF", ANIM_FIJARPOSREF},
        {"FIJARPOSORD", ANIM_FIJARPOSORD},
        {"ACTUALIZAPOSORDWITHPOSRELGEN", ANIM_ACTUALIZAPOSORD},
        {"FIJARANGULOVISUALDINAMICO", ANIM_FIJARANGULOVISUAL},
        {"AVANZARCONANIMACIONENGANCHE", ANIM_AVANZARCONENGANCHE},
        {"PONERYOLVIDAR", ANIM_PONERYOLVIDAR},
        {"CICLICA", ANIM_CICLICA},
        {"APAGASOMBRA", ANIM_APAGASOMBRA},
        {"BAZOOKA", ANIM_BAZOOKA},
        {"LANZALLAMAS", ANIM_LANZALLAMAS},
        {"SOPLETE", ANIM_SOPLETE},
        {"BUBBLES", ANIM_BUBBLES},
        {"BUBBLES_SUPERFICIE", ANIM_BUBBLES_SUPERFICIE},
        {"SOMBRASEPARADA", ANIM_SOMBRASEPARADA},
        {"CHAPOTEO", ANIM_CHAPOTEO},
        {"CHAPOTEO_REMAR", ANIM_CHAPOTEO_REMAR},
        {"CHAPOTEO_ORILLA", ANIM_CHAPOTEO_ORILLA},
        {"ALIASTOTAL", ANIM_ALIASTOTAL},
        {"ORDENACION_PREFERENTE", ANIM_ORDENACION_PREFERENTE},
        {"HUMOTABACO", ANIM_HUMOTABACO},
    };
    uint32_t flags = 0;
    // An absent tag counts as false. The bits gather in a local, as ORG adds one further down, and
    // are stored at the end.
    for (const auto& f : kFlags)
        if (sec->GetBoolTag(f.clave, false)) flags |= f.bit;
    int32_t sangre = -1;
    // The later tag wins: a record with both BLOOD and BLOOD_UNDERWATER ends with 1. With none of
    // the three it stays -1.
    if (sec->GetBoolTag("BLOOD", false)) sangre = 0;
    if (sec->GetBoolTag("BLOOD_WATER", false)) sangre = 0;
    if (sec->GetBoolTag("BLOOD_UNDERWATER", false)) sangre = 1;

    // 2.
    char texto[32];
    sec->GetCadenaTag("ASPECTO", texto, sizeof texto, "Default");
    d->aspecto = GetIdAspecto(texto);
    d->radioSoplete = sec->GetIntTag("RADIOSOPLETE", 10);
    if (const NodoMsb* a = sec->FindTag("ANGGEN")) a->GetAngulo(d->anguloGen);

    // 3, 4, 5.
    if (rep) {
        rep->LeeMascaraNodos(sec, "ENCIENDE", d->enciende, false);
        rep->LeeMascaraNodos(sec, "APAGA", d->apaga, false);
    }
    if (const NodoMsb* o = sec->FindTag("ORG")) {
        // The flag tells a record that gives an origin from one that does not, even when the
        // origin given is zero.
        flags |= ANIM_ORG;
        o->GetVector3(d->org[0], d->org[1], d->org[2]);
    }
    d->pasoAvancePorValor = sec->GetFloatTag("PASOAVANCEPORVALOR", -1.0f);
    d->finalTrasHerido = sec->GetBoolTag("PON_FINAL_TRAS_HERIDO", false);
    sec->GetCadenaTag("GEOMETRIA", texto, sizeof texto, "");
    // An absent tag leaves the field at its default; a name given without a representation sets
    // -1.
    if (texto[0]) d->geometria = rep ? rep->FindGeometria(texto) : -1;

    // 6. Per-tick switches.
    if (const NodoMsb* l = sec->FindTag("PORTICK")) {
        const int32_t n = l->GetNumElementos();
        // A negative count becomes an empty list. Entries keep the index of their element, so a
        // null element leaves a default entry instead of shifting the rest.
        d->porTick.resize(size_t(n > 0 ? n : 0));
        for (int32_t i = 0; i < n; i++) {
            const NodoMsb* e = l->GetElemento(i);
            if (!e) continue;
            d->porTick[i].tick = e->GetIntTag("TICK", -1);
            if (rep) {
                rep->LeeMascaraNodos(e, "ENCIENDE", d->porTick[i].enciende, false);
                rep->LeeMascaraNodos(e, "APAGA", d->porTick[i].apaga, false);
            }
        }
    }

    // 7. Texture replacements.
    if (const NodoMsb* l = sec->FindTag("TEXTURAS")) {
        const int32_t n = l->GetNumElementos();
        d->texturas.resize(size_t(n > 0 ? n : 0));
        for (int32_t i = 0; i < n; i++) {
            const NodoMsb* e = l->GetElemento(i);
            if (!e || e->GetNumElementos() != 2 || !rep) continue;
            char a[1024], b[1024];
            e->GetElemento(0)->CopyCadena(a, sizeof a);
            e->GetElemento(1)->CopyCadena(b, sizeof b);
            const int32_t ma = rep->FindMaterial(a), mb = rep->FindMaterial(b);
            // Both materials must exist in the model. Otherwise the entry keeps its default values
            // and its place in the list.
            if (ma >= 0 && mb >= 0) d->texturas[i] = {ma, mb};
        }
    }

    // 8, 9, 10. Model animation, start and chaining.
    char nombre[32];
    sec->GetCadenaTag("SEC", nombre, sizeof nombre, "");
    sec->GetCadenaTag("USAR", texto, sizeof texto, "");
    // USAR lets a state play a model animation of another name: the lookup takes USAR when present
    // and the state's own name otherwise.
    d->animacion = rep ? rep->FindAnimacion(texto[0] ? texto : nombre) : -1;
    const int32_t frames = rep ? rep->GetFramesAnimacion(d->animacion) : -1;
    // A negative count means no frames are known, and numFrames keeps its default. EMPIEZA and
    // ANCLAJES below depend on this value.
    if (frames >= 0) d->numFrames = frames;
    sec->GetCadenaTag("EMPIEZA", texto, sizeof texto, "");
    if (texto[0]) {
        // "FIN" starts at the frame count, so 24 frames give 24.0. With no animation found it
        // changes nothing; any other text is read as a number.
        if (IgualTextoSinCaso(texto, "FIN")) {
            if (d->animacion != -1) d->empieza = float(d->numFrames);
        } else {
            d->empieza = ConvierteFloatMsb(texto);
        }
    }
    if (sec->FindTag("ENCADENACON")) {
        sec->GetCadenaTag("ENCADENACON", texto, sizeof texto, "");
        d->encadenaCon = rep ? rep->FindAnimacion(texto) : -1;
    }

    // 11. Relative position.
    if (const NodoMsb* p = sec->FindTag("POSRELGEN")) {
        // A POSRELGEN without exactly three elements leaves the position at its defaults, and
        // POSRELGEN_XYZ is not tried in its place.
        if (p->GetNumElementos() == 3) {
            p->GetElemento(0)->GetAngulo(d->anguloRel);
            d->distanciaRel = p->GetElemento(1)->GetFloat();
            d->alturaRel = p->GetElemento(2)->GetFloat();
        }
    } else if (const NodoMsb* q = sec->FindTag("POSRELGEN_XYZ")) {
        float x, y, z;
        q->GetVector3(x, y, z);
        // Turns x, y, z into angle, distance and height. For (0, 5, 2) the angle is a quarter
        // turn, 0x40000000, with distance 5 and height 2; for y = -5 it wraps to 0xC0000000.
        d->anguloRel = AnguloBinario(double(std::atan2(y, x)) * 2147483648.0 / double(3.14159265358979f));
        d->distanciaRel = std::sqrt(x * x + y * y);
        d->alturaRel = z;
    }

    // 12. Time marks.
    if (const NodoMsb* l = sec->FindTag("MARCAS_TIEMPO")) {
        const int32_t n = l->GetNumElementos();
        d->marcas.resize(size_t(n > 0 ? n : 0));
        // Stops at the first mark without a name or position; the marks after it keep their
        // default values.
        for (int32_t i = 0; i < n && !fallo; i++) {
            const NodoMsb* e = l->GetElemento(i);
            if (!e) continue;
            MarcaTiempo& m = d->marcas[i];
            e->GetCadenaTagEx("NOMBRE", m.nombre, sizeof m.nombre, &falta, "");
            if (falta) {
                fallo = true;
                break;
            }
            m.pos = e->GetIntTagEx("POS", &falta, 0);
            if (falta) fallo = true;
        }
    }

    // 13. Sounds, each on a time mark of this record.
    if (const NodoMsb* l = sec->FindTag("SONIDOS")) {
        const int32_t n = l->GetNumElementos();
        d->sonidos.resize(size_t(n > 0 ? n : 0));
        for (int32_t i = 0; i < n; i++) {
            const NodoMsb* e = l->GetElemento(i);
            if (!e) continue;
            char fli[5] = {}, marca[32] = {};
            uint8_t logico = 0;
            // Each required tag is read only while nothing has failed, here or in an earlier step.
            // The entry is filled in all the same, with zeros for what was not read.
            if (!fallo) {
                e->GetCadenaTagEx("FLI", fli, sizeof fli, &falta, "");
                if (falta) fallo = true;
            }
            if (!fallo) {
                e->GetCadenaTagEx("MARCA", marca, sizeof marca, &falta, "");
                if (falta) fallo = true;
            }
            if (!fallo) {
                logico = e->GetBoolTagEx("LOGICO", &falta, false);
                if (falta) fallo = true;
            }
            SonidoAnimacion& s = d->sonidos[i];
            s.codigo = CodigoSonido(fli);
            // Searches the marks read in step 12, which is why sounds come after them.
            s.posMarca = Representacion::GetPosMarca(d.get(), marca);
            s.logico = logico;
            s.volumen = e->GetFloatTag("VOL", 0.75f);
            // A code of 0 stands for no sound, so there is nothing to preload.
            if (s.codigo) PrecargaSonido(int32_t(s.codigo));
        }
    }

    // 14. Step marks.
    if (const NodoMsb* l = sec->FindTag("MARCAS_TIEMPO_PASOS")) {
        const int32_t n = l->GetNumElementos();
        // Running mode and volume belong to the whole record. They are copied into each mark
        // before the skip below, so even a mark whose position is not read has them.
        const uint8_t corriendo = sec->GetBoolTag("MARCAS_TIEMPO_PASOS_MODO_CORRIENDO", false);
        const float volumen = sec->GetFloatTag("VOLUMEN_MARCAS_TIEMPO_PASOS", 1.0f);
        d->marcasPasos.resize(size_t(n > 0 ? n : 0));
        for (int32_t i = 0; i < n; i++) {
            MarcaPaso& m = d->marcasPasos[i];
            m.corriendo = corriendo;
            m.volumen = volumen;
            const NodoMsb* e = l->GetElemento(i);
            if (fallo || !e) continue;
            m.pos = e->GetIntTagEx("POS", &falta, 0);
            if (falta) fallo = true;
        }
    }

    // 15. Anchors, one per frame.
    if (const NodoMsb* a = sec->FindTag("ANCLAJES")) {
        const NodoMsb* l = a->FindTag("LISTAANCLAJES");
        // The list must match the frame count from step 8 exactly: an animation of 24 frames needs
        // 24 anchors, and a missing list is a failure too.
        if (!l || l->GetNumElementos() != d->numFrames) {
            fallo = true;
        } else if (!fallo) {
            std::unique_ptr<TablaAnclajes> t(new (std::nothrow) TablaAnclajes);
            if (t) {
                t->anclajes.resize(size_t(d->numFrames));
                for (int32_t i = 0; i < d->numFrames && !fallo; i++) {
                    const NodoMsb* e = l->GetElemento(i);
                    if (!e || e->GetNumElementos() != 3) {
                        fallo = true;
                        break;
                    }
                    t->anclajes[i].valor1 = e->GetElemento(0)->GetFloat();
                    t->anclajes[i].valor2 = e->GetElemento(1)->GetFloat();
                    t->anclajes[i].interruptor = e->GetElemento(2)->GetBool();
                }
                // The steps are worked out only from a complete list, though the table is attached
                // either way.
                if (!fallo) t->CalculaPasos();
                d->anclajes = std::move(t);
            }
        }
    }

    // 16, 17. Transitions.
    const bool esCorrer = IgualTextoSinCaso(nombre, "CORRER");
    if (const NodoMsb* t = sec->FindTag("TRANSICIONES")) {
        std::unique_ptr<TransicionesAnimacion> tr(new (std::nothrow) TransicionesAnimacion);
        if (tr) {
            // "CORRER" does not take the two general tick counts from its record; they keep the
            // defaults of TransicionesAnimacion. Its particular transitions are still read.
            if (!esCorrer && !fallo) {
                tr->ticksATodas = t->GetIntTag("TICKSATODAS", -1);
                tr->ticksDeTodas = t->GetIntTag("TICKSDETODAS", -1);
            }
            if (!fallo) tr->deNinguno = t->GetBoolTag("DENINGUNO", false);
            if (const NodoMsb* l = t->FindTag("APARTICULARES")) {
                const int32_t n = l->GetNumElementos();
                tr->particulares.resize(size_t(n > 0 ? n : 0));
                for (int32_t i = 0; i < n; i++) {
                    const NodoMsb* e = l->GetElemento(i);
                    TransicionParticular& p = tr->particulares[i];
                    char destino[32] = {};
                    // After a failure the target name stays blank for the remaining entries, but
                    // the list keeps its full length.
                    if (!fallo && e) {
                        e->GetCadenaTagEx("SEC", destino, sizeof destino, &falta, "");
                        if (falta) {
                            fallo = true;
                        } else {
                            p.ticks = e->GetIntTagEx("TICKS", &falta, -1);
                            if (falta) fallo = true;
                            p.sincronizada = e->GetBoolTag("SINCRONIZADA", false);
                        }
                    }
                    p.estado = FindIdAnimacion(destino);
                    // Both lookups use -1 for "not found", so an unknown target state or a tick
                    // count written as -1 fails just like a missing tag.
                    if (p.estado == -1 || p.ticks == -1) fallo = true;
                }
            }
            d->transiciones = std::move(tr);
        }
    }

    // 18, 19.
    if (const NodoMsb* f = sec->FindTag("FRAMES_REPRESENTATIVOS")) {
        // Each bound falls back to 0 on its own when only the other is given; without the tag both
        // keep their defaults.
        d->frameInicial = f->GetIntTag("FRAME_INICIAL", 0);
        d->frameFinal = f->GetIntTag("FRAME_FINAL", 0);
    }
    d->flags = flags;
    d->sangre = sangre;
    return d;
}
