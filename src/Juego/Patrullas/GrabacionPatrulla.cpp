// The patrol's and the patrol soldier's saved blocks: their fields in a fixed order, the raw field
// block as it lies, and the soldier's movement manager inside his block.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PuntoManejo.h"
#include "Juego/Criaturas/LecturaScript.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Grabacion/PasadaCampos.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/GrupoScript.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorGruposScript.h"
#include "Juego/Patrullas/ComporPatrullero.h"
#include "Juego/Patrullas/EntePatrulla.h"
#include "Juego/Rutas/Ruta.h"
#include "Juego/Scripts/Variables.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr char kEtiquetaEntePatrulla[4] = {'E', 'N', 'T', 'E'};
constexpr char kEtiquetaPatrullero[4] = {'C', 'P', 'A', 'T'};
constexpr int32_t kBytesCrudoPatrulla = 212;
constexpr int32_t kPalabrasEstadoPatrullero = 22;
// Upper bounds of what a load sizes from the raw block.
constexpr uint32_t kMaxEventosRutaPatrulla = 64;
constexpr uint32_t kMaxCapacidadMiembros = 65;
constexpr uint32_t kMaxDescubridoresGuardados = 64;
constexpr uint32_t kMaxRegistrosPercepcion = 4096;

// One walk over a block, with the patrol's own records.
struct CamposPatrulla : PasadaCampos {
    CamposPatrulla(int grabar, StreamGrabacion* stream, const char (&tag)[4] = kEtiquetaPatrullero)
        : PasadaCampos(grabar, stream, tag) {
        estricto = true;
    }

    void Bytes(void* p, int32_t n) {
        if (Sigue()) s->Serializa(g, p, n);
    }
    // A 32-byte text as it lies: zeros after its terminator; a load needs the terminator.
    void TextoCrudo(char* t) {
        char b[32] = {};
        if (g) std::memcpy(b, t, strnlen(t, 31));
        Bytes(b, 32);
        if (g || !Sigue()) return;
        if (!std::memchr(b, 0, 32)) return Falla("patrol: saved text does not end within its 32 bytes");
        std::memcpy(t, b, 32);
    }
    // A handling point as an owned reference: a presence word and its owner. A load takes the
    // owner's handling point in the world, or none when he has none; true when one was saved.
    bool RefPunto(RefSegura& r) {
        const PuntoManejo* p = g ? static_cast<const PuntoManejo*>(r.objetivo) : nullptr;
        uint32_t presente = p ? 1 : 0;
        U32(presente);
        Bicho* dueno = p ? p->dueno : nullptr;
        if (Sigue() && presente) Ref(dueno);
        if (!g) RefSegura::SetPlano(&r, ok && dueno && g_Mundo ? g_Mundo->FindPuntoManejo(dueno) : nullptr);
        return presente != 0;
    }
    void Objetivo(::Objetivo& o) {
        RefSeg(o.bicho);
        Pos(o.posicion);
        RefPunto(o.punto);
        Pos(o.posPunto);
        Pos(o.posDueno);
        U8(o.tipo);
    }
    // A followed target: its entity (while it is still the order's), two places and the tick.
    void Cacheado(ObjetivoCacheado& o, Bicho* vigente) {
        Bicho* b = g && o.objetivo == vigente ? vigente : nullptr;
        Ref(b);
        PosMundo a{o.posicion[0], o.posicion[1], o.posicion[2], o.poligono};
        PosMundo ant{o.posicionAnterior[0], o.posicionAnterior[1], o.posicionAnterior[2], o.poligonoAnterior};
        Pos(a);
        Pos(ant);
        U32(o.tick);
        if (g || !ok) return;
        o.objetivo = b;
        o.posicion[0] = a.x, o.posicion[1] = a.y, o.posicion[2] = a.z, o.poligono = a.poligono;
        o.posicionAnterior[0] = ant.x, o.posicionAnterior[1] = ant.y, o.posicionAnterior[2] = ant.z;
        o.poligonoAnterior = ant.poligono;
    }
    // A count of saved records, checked against the bound and what the stream still holds (each
    // record takes a byte at least).
    uint32_t Cuenta(size_t n, uint32_t maximo, const char* motivo) {
        uint32_t k = uint32_t(n);
        U32(k);
        if (Sigue() && !g && (k > maximo || int64_t(k) > s->GetRestante())) Falla(motivo);
        return Sigue() ? k : 0;
    }
    void Estimulos(std::vector<EstimuloPatrulla>& v) {
        const uint32_t n = Cuenta(v.size(), kMaxRegistrosPercepcion, "patrol: too many perception records");
        if (!g) v.assign(n, EstimuloPatrulla{});
        for (uint32_t i = 0; i < n && Sigue(); i++) Haz(v[i].Serializa(g, s));
    }
    void Refs(std::vector<RefSeguraConValor>& v) {
        const uint32_t n = Cuenta(v.size(), kMaxRegistrosPercepcion, "patrol: too many known entities");
        if (!g) v.assign(n, RefSeguraConValor{});
        for (uint32_t i = 0; i < n && Sigue(); i++) RefSegRef(v[i].ref);
    }
    // A component behind its presence word; a load makes it when missing and a clear word drops it.
    template <class T> void Componente(std::unique_ptr<T>& p) {
        uint32_t presente = g && p ? 1 : 0;
        U32(presente);
        if (Sigue() && presente) {
            if (!g && !p) p.reset(new (std::nothrow) T);
            if (!p)
                Falla("patrol soldier: out of memory");
            else
                Haz(p->Serializa(g, s));
        } else if (Sigue() && !g && p) {
            p->Release();
            p.reset();
        }
    }
    // A presence word that must be clear: nothing of that kind is kept yet.
    void Ausente(const char* motivo) {
        uint32_t presente = 0;
        U32(presente);
        if (Sigue() && presente) Falla(motivo);
    }
};

// The 37 leading bytes of a notice as they lie: kind, value, tick count, word, the position's x, y,
// z and its fourth word, the speed and the run byte.
void AvisoCrudoPatrulla(CamposPatrulla& c, Aviso& a) {
    uint8_t b[37] = {};
    if (c.g) {
        std::memcpy(b, &a.tipo, 4);
        std::memcpy(b + 4, &a.valor, 4);
        std::memcpy(b + 8, &a.dato, 4);
        std::memcpy(b + 12, &a.parametro, 4);
        std::memcpy(b + 16, &a.posicion.x, 4);
        std::memcpy(b + 20, &a.posicion.y, 4);
        std::memcpy(b + 24, &a.posicion.z, 4);
        std::memcpy(b + 32, &a.dato2, 4);
        b[36] = a.marca;
    }
    c.Bytes(b, sizeof b);
    if (c.g || !c.ok) return;
    std::memcpy(&a.tipo, b, 4);
    std::memcpy(&a.valor, b + 4, 4);
    std::memcpy(&a.dato, b + 8, 4);
    std::memcpy(&a.parametro, b + 12, 4);
    std::memcpy(&a.dato2, b + 32, 4);
    a.marca = b[36];
}

void SerializaAvisoPatrulla(CamposPatrulla& c, Aviso& a) {
    AvisoCrudoPatrulla(c, a);
    c.U32(a.valor);
    c.I32(a.dato);
    c.I32(a.parametro);
    c.I32(a.dato3);
    c.Pos(a.posicion);
    c.Ref(a.bicho);
    c.Objetivo(a.objetivo);
    // The extra bytes: the second position (its fourth word is the sector slot, not kept), then
    // angle, animation ids and probability.
    PosMundo segunda;
    if (c.g) {
        std::memcpy(&segunda.x, a.datosExtra, 4);
        std::memcpy(&segunda.y, a.datosExtra + 4, 4);
        std::memcpy(&segunda.z, a.datosExtra + 8, 4);
    }
    c.Pos(segunda);
    if (!c.g && c.ok) {
        std::memcpy(a.datosExtra, &segunda.x, 4);
        std::memcpy(a.datosExtra + 4, &segunda.y, 4);
        std::memcpy(a.datosExtra + 8, &segunda.z, 4);
        std::memset(a.datosExtra + 12, 0, 4);
    }
    c.Bytes(a.datosExtra + 16, 16);
}

} // namespace

int EstimuloPatrulla::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Init();
    CamposPatrulla c{grabar, s};
    uint8_t v = valido;
    c.U8(v);
    if (!c.Sigue() || !v) {
        if (!grabar) valido = 0;
        return c.ok ? 0 : 1;
    }
    c.U32(rumbo);
    c.I32(tipo);
    c.I32(dato);
    c.I32(duracion);
    c.U8(valido);
    c.RefSegRef(bicho);
    const bool conPunto = c.RefPunto(objeto);
    c.Pos(pos);
    if (!grabar && c.ok) {
        conSujeto = bicho.objetivo || conPunto ? 1 : 0;
        if (tipo < 0 || (tipo > kNumTiposEstimuloPatrulla && tipo != EPT_LIMPIO))
            c.Falla("patrol: stimulus kind out of range");
    }
    if (!c.ok && !grabar) valido = 0;
    return c.ok ? 0 : 1;
}

int PercepcionPatrulla::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    EntePatrulla* propia = patrulla;
    if (!grabar) {
        Libera();
        Limpia();
        patrulla = propia;
    }
    CamposPatrulla c{grabar, s};
    uint8_t hecha = inicializada;
    c.U8(hecha);
    if (!c.Sigue() || !hecha) return c.ok ? 0 : 1;
    c.Estimulos(cola);
    c.Estimulos(descartados);
    {
        const uint32_t n =
            c.Cuenta(objetivosConocidos.size(), kMaxRegistrosPercepcion, "patrol: too many known targets");
        if (!grabar) objetivosConocidos.assign(n, ObjetivoConocido{});
        for (uint32_t i = 0; i < n && c.Sigue(); i++) c.Objetivo(objetivosConocidos[i].objetivo);
    }
    c.Refs(conocidos);
    c.Refs(cuerposVistos);
    // The snapshot: its active byte, then its words, valid byte, key, place, new byte and counter.
    c.U8(instantanea.activa);
    if (c.Sigue() && instantanea.activa) {
        for (uint32_t& w : instantanea.datos) c.U32(w);
        c.U8(instantanea.valida);
        c.U32(instantanea.clave);
        PosicionInstantanea& pi = instantanea.posicion;
        PosMundo p{pi.pos[0], pi.pos[1], pi.pos[2], pi.poligono};
        c.Pos(p);
        if (!grabar && c.ok) pi.pos[0] = p.x, pi.pos[1] = p.y, pi.pos[2] = p.z, pi.poligono = p.poligono;
        c.U8(instantanea.nueva);
        c.U32(instantanea.ultimoContador);
    }
    c.U32(nivel);
    c.Bytes(ignorado, sizeof ignorado);
    c.U8(reservado);
    c.U8(inicializada);
    if (!grabar && c.ok && nivel > 29) c.Falla("patrol: perception level out of range");
    if (!c.ok) {
        if (!grabar) {
            Libera();
            Limpia();
            patrulla = propia;
        }
        return 1;
    }
    if (!grabar) inicializada = 1;
    return 0;
}

int ComporPatrullero::Serializa(int grabar, StreamGrabacion* s) {
    // His owner and his components' references find their characters or fail the load.
    RefsBichoEstrictas estrictas;
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] {
            patrulla = nullptr;
            aviso.Clear();
            flags = 0, estado = EPR_PARADO, vigilancia = 0, modoSoldado = 0, alarmaPatrulla = 0;
            fasePuesto = reservado2 = 0, mascaraListas = 0, enPatrulla = 1, opcionModelo = 0;
            RefSegura::Reset(&bichoOcupado);
            RefSegura::Reset(&objetoACoger);
            RefSegura::Reset(&bichoIgnorado);
            RefSegura::Reset(&bichoVisto);
            RefSegura::Reset(&ultimoAgresor);
            objetivoImpacto.Clear();
            empujado = despiertaYa = 0;
            faseAtontado = ticksAtontado = faseAtado = ticksAtado = 0, flagsAtado = 0;
            posDesnudo = PosMundo{};
            descubridores.clear();
            numDescubridores = 0;
            ticksDesvanecer = -1, ticksDesvanecerTotal = 0;
            indicador.Init();
            objetivoCacheado = ObjetivoCacheado{};
            bicho = nullptr;
        }))
        return resultado;

    CamposPatrulla c{grabar, s};
    c.Etiqueta();
    c.U32(bitsEstado);
    c.I32(armaActual);
    // The state block, 22 words: the order state and flags, the watch and soldier modes in the two
    // reserved words, the stun's phase and ticks, the pushed byte, the three stun lengths,
    // the woken-early byte, the tie's phase, flags and ticks, the post's phase, the reserved word,
    // the in-patrol and display-option bytes, the fading's total and left ticks, the state bits,
    // the weapon and the list mask order 17 keeps. Bytes padded to a word travel with zeros.
    uint32_t bloque[kPalabrasEstadoPatrullero] = {};
    if (grabar) {
        bloque[0] = uint32_t(estado);
        bloque[1] = flags;
        bloque[2] = uint32_t(vigilancia);
        bloque[3] = uint32_t(modoSoldado);
        bloque[4] = uint32_t(faseAtontado);
        bloque[5] = uint32_t(ticksAtontado);
        bloque[6] = empujado;
        bloque[7] = uint32_t(tiempoAtontado);
        bloque[8] = uint32_t(tiempoAtontadoFacil);
        bloque[9] = uint32_t(tiempoEmpujado);
        bloque[10] = despiertaYa;
        bloque[11] = uint32_t(faseAtado);
        bloque[12] = flagsAtado;
        bloque[13] = uint32_t(ticksAtado);
        bloque[14] = uint32_t(fasePuesto);
        bloque[15] = uint32_t(reservado2);
        bloque[16] = uint32_t(enPatrulla) | uint32_t(opcionModelo) << 8;
        bloque[17] = uint32_t(ticksDesvanecerTotal);
        bloque[18] = uint32_t(ticksDesvanecer);
        bloque[19] = bitsEstado;
        bloque[20] = uint32_t(armaActual);
        bloque[21] = mascaraListas;
    }
    for (uint32_t& w : bloque) c.U32(w);
    if (!grabar && c.ok) {
        estado = int32_t(bloque[0]);
        flags = bloque[1];
        vigilancia = int32_t(bloque[2]);
        modoSoldado = int32_t(bloque[3]);
        faseAtontado = int32_t(bloque[4]);
        ticksAtontado = int32_t(bloque[5]);
        empujado = bloque[6] & 0xff ? 1 : 0;
        tiempoAtontado = int32_t(bloque[7]);
        tiempoAtontadoFacil = int32_t(bloque[8]);
        tiempoEmpujado = int32_t(bloque[9]);
        despiertaYa = bloque[10] & 0xff ? 1 : 0;
        faseAtado = int32_t(bloque[11]);
        flagsAtado = bloque[12];
        ticksAtado = int32_t(bloque[13]);
        fasePuesto = int32_t(bloque[14]);
        reservado2 = int32_t(bloque[15]);
        enPatrulla = bloque[16] & 0xff ? 1 : 0;
        opcionModelo = bloque[16] >> 8 & 0xff ? 1 : 0;
        bitsEstado = bloque[19];
        armaActual = int32_t(bloque[20]);
        mascaraListas = uint16_t(bloque[21]);
        datosTipo.palabras[0] = int32_t(bitsEstado);
        datosTipo.palabras[1] = armaActual;
    }
    c.RefSegRef(bichoIgnorado);
    c.RefSegRef(bichoOcupado);
    c.RefSegRef(bichoVisto);
    c.RefSegRef(ultimoAgresor);
    c.RefSeg(objetoACoger);
    SerializaAvisoPatrulla(c, aviso);
    c.Objetivo(objetivoImpacto);
    c.Componente(disparador);
    c.Componente(muerte);
    c.Componente(gestorMovimiento);
    c.Componente(reproductorAnim);
    c.Componente(vigilador);
    {
        c.I32(indicador.cuenta);
        c.U8(indicador.mostrado);
        Bicho* b = indicador.bicho;
        c.Ref(b);
        if (!grabar && c.ok) indicador.bicho = b;
    }
    c.Cacheado(objetivoCacheado, aviso.objetivo.GetBicho());
    if (c.Sigue()) c.Haz(aleatorio.Serializa(grabar, s));
    // Who has been told where he was stripped, the place, and the fading ticks (these repeat the
    // state block's and win).
    {
        uint32_t n = uint32_t(descubridores.size());
        c.U32(n);
        if (c.Sigue() && !grabar && n > kMaxDescubridoresGuardados) c.Falla("patrol soldier: too many discoverers");
        if (c.Sigue() && !grabar) descubridores.assign(n, nullptr);
        for (uint32_t i = 0; i < n && c.Sigue(); i++) c.Ref(descubridores[i]);
    }
    c.Pos(posDesnudo);
    c.I32(numDescubridores);
    c.I32(ticksDesvanecerTotal);
    c.I32(ticksDesvanecer);
    if (!grabar && c.ok && (numDescubridores < 0 || numDescubridores > kMaxDescubridores))
        c.Falla("patrol soldier: discoverer count out of range");
    // The fade counts down to -1 from its total.
    if (!grabar && c.ok &&
        (ticksDesvanecer < -1 || ticksDesvanecerTotal < -1 || ticksDesvanecer > std::max(ticksDesvanecerTotal, 0)))
        c.Falla("patrol soldier: fade ticks out of range");
    // The closing tag goes whatever happened before it.
    if (!c.Cierra()) {
        activo = 0;
        return 1;
    }
    if (!grabar) {
        if (vigilador) vigilador->SetGestorMovimiento(gestorMovimiento.get());
        if (muerte) muerte->SetGestorMovimiento(gestorMovimiento.get());
        if (gestorMovimiento) gestorMovimiento->SetDisparador(disparador.get());
    }
    return 0;
}

int EntePatrulla::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        Limpia();
        Release();
    }
    if (Ente::Serializa(grabar, s)) return 1;
    if (!cargado) return 0;

    CamposPatrulla c{grabar, s, kEtiquetaEntePatrulla};
    c.Etiqueta();
    // The raw field block.
    uint8_t crudo[kBytesCrudoPatrulla] = {};
    auto bloque = [&](bool escribe) {
        size_t o = 0;
        auto campo = [&](void* p, size_t n) {
            if (escribe)
                std::memcpy(crudo + o, p, n);
            else
                std::memcpy(p, crudo + o, n);
            o += n;
        };
        campo(&estado, 4), campo(&modo, 4), campo(&modoInicial, 4), campo(&indiceZona, 4), campo(&contador, 4);
        campo(nodoInvasion, 32), campo(animSargento, 32), campo(animSoldado, 32);
        campo(&detiene, 1), campo(&scriptSuspendido, 1), campo(&sinFallos, 1), campo(&alarma, 1);
        campo(&numEventosRuta, 4), campo(&reservado, 4), campo(&anguloFinRuta, 4), campo(&numColumnas, 4);
        campo(&numMiembros, 4), campo(&capacidadMiembros, 4), campo(&contadorReacciones, 4);
        campo(&ticksEsperaVista, 4), campo(&contadorEspera, 4), campo(flagsVista, 3), campo(&reservadoVista, 1);
        campo(&tiempoCalma, 4), campo(&contadorCalma, 4), campo(zonaDeLlamada, 32), campo(&numAusentes, 4);
        campo(&filaSiguiente, 4), campo(&carcel, 4);
    };
    // Its texts: zeros after the terminator, which a load needs within the 32 bytes.
    constexpr size_t kTextos[] = {20, 52, 84, 168};
    if (grabar) {
        bloque(true);
        for (size_t o : kTextos) {
            const size_t n = strnlen(reinterpret_cast<char*>(crudo + o), 31);
            std::memset(crudo + o + n, 0, 32 - n);
        }
    }
    c.Bytes(crudo, sizeof crudo);
    if (!grabar && c.ok) {
        for (size_t o : kTextos)
            if (!std::memchr(crudo + o, 0, 32)) c.Falla("patrol: saved text does not end within its 32 bytes");
    }
    if (!grabar && c.ok) {
        bloque(false);
        // The counts size arrays: they are checked before any is made. The capacity is odd (two
        // slots a soldier and the leader's), or 0 before the patrol is formed.
        if (numEventosRuta > kMaxEventosRutaPatrulla || capacidadMiembros > kMaxCapacidadMiembros ||
            (capacidadMiembros % 2 == 0 && (capacidadMiembros || numMiembros || numAusentes)) ||
            numMiembros > capacidadMiembros || numAusentes > capacidadMiembros || numColumnas > kMaxSoldados ||
            (numMiembros && !numColumnas))
            c.Falla("patrol: saved counts out of range");
    }
    // Route event codes.
    uint32_t presente = grabar && eventosRuta ? 1 : 0;
    c.U32(presente);
    if (c.Sigue() && presente) {
        if (!grabar) eventosRuta.reset(new (std::nothrow) int32_t[numEventosRuta + 1]());
        if (!eventosRuta) c.Falla("patrol: out of memory");
        for (uint32_t i = 0; i < numEventosRuta && c.Sigue(); i++) c.I32(eventosRuta[i]);
    } else if (!grabar) {
        eventosRuta.reset();
        if (numEventosRuta) c.Falla("patrol: route events missing");
    }
    // Members and absentees: capacity + 1 slots each.
    for (std::unique_ptr<Bicho*[]>* lista : {&miembros, &ausentes}) {
        presente = grabar && *lista ? 1 : 0;
        c.U32(presente);
        if (!c.Sigue()) break;
        if (!presente) {
            if (!grabar) lista->reset();
            continue;
        }
        if (!grabar) lista->reset(new (std::nothrow) Bicho*[capacidadMiembros + 1]());
        if (!*lista) {
            c.Falla("patrol: out of memory");
            break;
        }
        for (uint32_t i = 0; i <= capacidadMiembros && c.Sigue(); i++) c.Ref((*lista)[i]);
    }
    if (!grabar && c.ok && numMiembros && !miembros) c.Falla("patrol: members missing");
    c.RefSegRef(objetivoAviso);
    c.RefSeg(refAviso);
    // The invasion step: kind, position, entity, a clear name reference (the chosen free position
    // is not kept: the step is taken again from the follower) and the route name.
    c.I32(pasoInvasion.tipo);
    c.Pos(pasoInvasion.posicion);
    c.Ref(pasoInvasion.bicho);
    {
        EntradaNombre* nombre = nullptr;
        if (c.Sigue()) c.Haz(SerializaRefNombreListaW(grabar, nombre, s));
        c.TextoCrudo(pasoInvasion.nombre);
        if (!grabar && c.ok) {
            if (pasoInvasion.tipo < PASO_MAPA_NINGUNO || pasoInvasion.tipo > PASO_MAPA_RUTA)
                c.Falla("patrol: invasion step kind out of range");
        }
    }
    c.I32(cursorRuta.paso);
    c.I32(cursorRuta.sentido);
    c.I32(cursorRuta.iteraciones);
    if (c.Sigue()) {
        percepcion.SetPatrulla(this);
        c.Haz(percepcion.Serializa(grabar, s));
    }
    if (c.Sigue()) c.Haz(rutas.SerializaRutas(grabar, s));
    c.Pos(posReserva);
    c.Pos(posCarcel);
    c.I32(valorCarcel);
    c.Pos(posFinRuta);
    c.Pos(posReaccion);
    if (c.Sigue()) c.Haz(estimulo.Serializa(grabar, s));
    if (c.Sigue()) c.Haz(aleatorio.Serializa(grabar, s));
    c.Ref(vigilante);
    c.Ref(vigilado);
    {
        // The invasion follower travels once it walks the network; a patrol not started yet gets
        // an idle one back, as its load made it.
        uint32_t hayInvasion = grabar && seguidorInvasion && seguidorInvasion->red ? 1 : 0;
        c.U32(hayInvasion);
        if (c.Sigue() && !grabar && !seguidorInvasion) seguidorInvasion.reset(new (std::nothrow) SeguidorRuta);
        if (c.Sigue() && hayInvasion) {
            if (!seguidorInvasion)
                c.Falla("patrol: out of memory");
            else
                c.Haz(seguidorInvasion->Serializa(grabar, s));
        }
    }
    {
        // The group script and its result record, each behind its presence word; a load makes
        // them when missing.
        uint32_t hayScript = grabar && script ? 1 : 0;
        c.U32(hayScript);
        if (c.Sigue() && hayScript) {
            if (!grabar && !script) script.reset(new (std::nothrow) InstanciaScript);
            if (!script) {
                c.Falla("patrol: out of memory");
            } else {
                if (!grabar) script->Recrea();
                c.Haz(SerializaInstanciaScript(*script, grabar, s));
            }
        }
        uint32_t hayDatos = grabar && datosScript ? 1 : 0;
        c.U32(hayDatos);
        if (c.Sigue() && hayDatos) {
            if (!grabar && !datosScript) datosScript.reset(new (std::nothrow) ResultadoScript);
            if (!datosScript)
                c.Falla("patrol: out of memory");
            else
                c.Haz(SerializaPasoScript(*datosScript, grabar, s));
        }
    }
    if (c.Sigue()) c.Haz(rutas.SerializaCursor(grabar, s, cursorRuta));
    // A script launch not taken yet: a presence word, then the program, its group's name, the
    // launching command, the request's two bytes and its arguments behind a presence word (a list
    // value). A loaded launch must find its program and group again.
    auto lanzamiento = [&] {
        uint32_t hayLanzamiento = grabar && hayPeticionScript ? 1 : 0;
        c.U32(hayLanzamiento);
        if (!grabar) {
            hayPeticionScript = 0;
            peticionScript = PeticionScript{};
            argumentosScript = ListaValoresScript{};
        }
        if (!c.Sigue() || !hayLanzamiento) return;
        Script* programa = peticionScript.programa;
        c.Haz(SerializaRefScript(programa, grabar, s));
        char grupo[256] = {};
        if (grabar && peticionScript.grupo) std::snprintf(grupo, sizeof grupo, "%s", peticionScript.grupo->GetNombre());
        if (c.Sigue()) c.Haz(SerializaCadena(grabar, grupo, int32_t(sizeof grupo), s));
        c.I32(peticionScript.valor);
        c.U8(peticionScript.mantenerAnterior);
        c.U8(peticionScript.aTodaCosta);
        uint32_t conArgumentos = grabar && peticionScript.argumentos ? 1 : 0;
        c.U32(conArgumentos);
        if (c.Sigue() && conArgumentos) {
            Variable v;
            if (grabar) {
                v.lista = std::make_unique<ListaValoresScript>();
                const int32_t tipoLista = peticionScript.argumentos->tipo;
                v.lista->SetTipo(tipoLista >= 0 ? tipoLista : TDS_MULTITIPO);
                v.lista->Copia(*peticionScript.argumentos);
            }
            c.Haz(v.Serializa(grabar, s));
            if (!grabar && c.ok && !v.lista) c.Falla("patrol: saved launch arguments are no list");
            if (!grabar && c.ok) {
                argumentosScript.SetTipo(v.lista->tipo);
                argumentosScript.Copia(*v.lista);
            }
        }
        if (grabar || !c.Sigue()) return;
        GestorGruposScript* gestor = GetGestorGruposScript();
        GrupoScript* g = grupo[0] && gestor ? gestor->GetGrupo(grupo) : nullptr;
        if (!programa || (grupo[0] && !g)) return c.Falla("patrol: saved launch finds no script");
        peticionScript.programa = programa;
        peticionScript.grupo = g;
        peticionScript.argumentos = conArgumentos ? &argumentosScript : nullptr;
        peticionScript.iniciada = 0;
        hayPeticionScript = 1;
    };
    lanzamiento();
    c.Cierra();
    if (!grabar && c.ok && !s->HayError()) {
        pasoRuta = cursorRuta.ruta ? cursorRuta.ruta->GetPaso(cursorRuta) : nullptr;
        percepcion.SetPatrulla(this);
        if (script) script->SetGrupo(this);
        zonaTrasCarga = estado != EPAT_INICIO ? 1 : 0;
        // The members hear the patrol's alarm again (their blocks do not keep it).
        for (uint32_t i = 0; i < numMiembros; i++)
            if (ComporPatrullero* cp = GetComporMiembro(i)) {
                cp->Equipa(this, false);
                cp->SetAlarmaPatrulla(alarma != 0);
            }
        for (uint32_t i = 0; i < numAusentes && ausentes; i++) {
            Bicho* b = ausentes[i];
            if (auto* cp = b ? dynamic_cast<ComporPatrullero*>(b->GetComportamiento()) : nullptr)
                cp->Equipa(this, false);
        }
    }
    if (!c.ok || s->HayError()) {
        if (!grabar) {
            Libera();
            Ente::Release();
        }
        return 1;
    }
    return 0;
}
