// The end of the mission.
#include "Juego/Mision/FinMision.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Mision/EstadisticasMision.h"
#include "Juego/Mision/FlagsMision.h"
#include "Juego/Mision/GrabacionMision.h"
#include "Juego/Mision/InfoJugador.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mision/ServiciosMision.h"
#include "Juego/Mundo/ListaZonasMapa.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"
#include "utils/TablaCadenas.h"
#include "utils/ClaveCuatro.h"

#include <cstring>
#include <initializer_list>

using namespace grabacion_mision;

namespace {

// Decides how a mission ends. Load reads the mission's rules and takes a fresh copy of the table
// of endings, and Resolve binds names to creatures. While active, Update runs Evalua to turn the
// world into yes/no fields, then normally Decide to pick an ending from them. Dispara keeps at
// most one delayed ending pending, and Ejecuta hands a due one to the mission services. A death
// must reach OnBichoMuerto before OlvidaBicho drops the pointer. Serializa stores names, not
// pointers, so ResolveNombres must follow the loading of a saved game.
constexpr int32_t kMaxCriaturas = 65536;
constexpr uint32_t kMuerto = 0x1;
constexpr uint32_t kIncapacitado = 0x800000;

// id, text, priority, kind, delay, queueable, once, mission text, used.
const FinMision::Final kFinales[FinMision::kNumFinales] = {
    {0, ClaveCuatro("IT00"), 0, 1, 0, 0, 0, 0, 0},    {1, ClaveCuatro("IT01"), 0, 1, 150, 0, 1, 0, 0},
    {4, ClaveCuatro("IT04"), 0, 1, 100, 0, 1, 0, 0},  {6, ClaveCuatro("IT06"), 1, 1, 100, 1, 1, 0, 0},
    {2, ClaveCuatro("IT02"), 2, 1, 100, 0, 1, 0, 0},  {5, ClaveCuatro("IT05"), 3, 0, 0, 0, 1, 0, 0},
    {9, ClaveCuatro("IT07"), 3, 2, 0, 0, 1, 0, 0},    {7, ClaveCuatro("IT06"), 3, 0, 100, 0, 1, 0, 0},
    {8, ClaveCuatro("----"), 4, 1, 100, 1, 1, 1, 0},  {3, ClaveCuatro("IT03"), 5, 0, 100, 1, 1, 0, 0},
    {10, ClaveCuatro("IT08"), 3, 3, 100, 1, 1, 0, 0}, {11, ClaveCuatro("IT09"), 3, 3, 100, 1, 1, 0, 0},
    {12, ClaveCuatro("IT10"), 3, 0, 100, 1, 1, 0, 0},
};

// A null node leaves an empty name, which Busca never finds, so an incomplete entry later switches
// the end of mission off.
void CopiaNombre(const NodoMsb* n, char (&destino)[FinMision::kLargoNombre]) {
    std::memset(destino, 0, sizeof destino);
    if (n) n->CopyCadena(destino, FinMision::kLargoNombre);
}

Bicho* Busca(const char* nombre) { return g_Mundo && nombre[0] ? g_Mundo->FindBicho(nombre) : nullptr; }

} // namespace

void FinMision::Libera() {
    objetivos.clear();
    vips.clear();
}

// The whole object goes back to its defaults, so only the mission pointer is carried across. Those
// defaults have estado at APAGADO, which is what a missing node leaves behind.
int FinMision::Load(const NodoMsb* nodo) {
    Mision* m = mision;
    Libera();
    *this = FinMision{};
    mision = m;
    // Each load needs its own copy: usado and the text of ending 8 change during play.
    std::memcpy(finales, kFinales, sizeof finales);
    if (!nodo) return 0;
    estado = nodo->FindTag("DESACTIVAR_FINMISION") ? APAGADO : ACTIVO;
    if (const NodoMsb* v = nodo->FindTag("VEHICULOHUIDA")) {
        CopiaNombre(v, nombreVehiculo);
        misionVehiculo = 1;
    }
    FlagsMision* flags = mision ? mision->GetFlags() : nullptr;
    if (const NodoMsb* especiales = nodo->FindTag("OBJETIVOS_ESPECIALES")) {
        if (const NodoMsb* abortos = especiales->FindTag("FLAGS_ABORTADOS")) {
            // Elements come as flag name, then text. An odd one at the end is ignored: five
            // elements give two pairs.
            int32_t pares = abortos->GetNumElementos() / 2;
            // Only ten pairs fit: the rest are not read.
            if (pares > kMaxAbortos) pares = kMaxAbortos;
            for (int32_t i = 0; i < pares; i++) {
                char nombre[32] = {}, texto[256] = {};
                if (const NodoMsb* e = abortos->GetElemento(2 * i)) e->CopyCadena(nombre, sizeof nombre);
                if (const NodoMsb* e = abortos->GetElemento(2 * i + 1)) e->CopyCadena(texto, sizeof texto);
                // An index of -1 keeps its slot, so flags and texts stay paired, and Evalua skips
                // it.
                flagsAbortados[i] = flags ? flags->GetIndice(nombre) : -1;
                textosAbortados[i] = EmpaquetaIdTexto(texto);
            }
            numAbortos = uint32_t(pares);
        }
        if (const NodoMsb* f = especiales->FindTag("FLAG_CONSEGUIDO")) {
            char nombre[32] = {};
            f->CopyCadena(nombre, sizeof nombre);
            flagConseguido = flags ? flags->GetIndice(nombre) : -1;
        }
    }
    // Without this tag zonaHuida stays -1, which EnZona takes as "anywhere will do".
    if (const NodoMsb* z = nodo->FindTag("ZONA_HUIDA")) {
        char nombre[256] = {};
        z->CopyCadena(nombre, sizeof nombre);
        const ListaZonasMapa* zonas = mision ? mision->GetZonas() : nullptr;
        zonaHuida = zonas ? zonas->FindZona(nombre) : -1;
    }
    if (const NodoMsb* l = nodo->FindTag("OBJETIVOS")) {
        objetivos.resize(size_t(l->GetNumElementos()));
        for (int32_t i = 0; i < l->GetNumElementos(); i++) CopiaNombre(l->GetElemento(i), objetivos[size_t(i)].nombre);
    }
    if (const NodoMsb* l = nodo->FindTag("BICHOSVIP")) {
        vips.resize(size_t(l->GetNumElementos()));
        for (int32_t i = 0; i < l->GetNumElementos(); i++) {
            const NodoMsb* e = l->GetElemento(i);
            Vip& v = vips[size_t(i)];
            // A VIP without a usable name still takes its place in the list, so Resolve fails on
            // it instead of passing over it.
            CopiaNombre(e ? e->FindTag("BICHO") : nullptr, v.nombre);
            v.debeHuir = e && e->GetIntTag("TIENEQUEHUIR", 0) == 1 ? 1 : 0;
        }
    }
    numObjetivos = uint32_t(objetivos.size());
    numVips = uint32_t(vips.size());
    return 0;
}

// Stops at the first name not found, so later pointers may stay unbound. That does no harm to the
// tests because Update does nothing while estado is APAGADO.
int FinMision::Resolve() {
    if (misionVehiculo && !(vehiculo = Busca(nombreVehiculo))) {
        estado = APAGADO;
        return 1;
    }
    for (Vip& v : vips)
        if (!(v.bicho = Busca(v.nombre))) {
            estado = APAGADO;
            return 1;
        }
    for (Objetivo& o : objetivos)
        if (!(o.bicho = Busca(o.nombre))) {
            estado = APAGADO;
            return 1;
        }
    return 0;
}

// Unlike Resolve it goes on after a failure: the |= does not short-circuit, so whatever can be
// bound is bound.
void FinMision::ResolveNombres() {
    bool falta = false;
    if (misionVehiculo) falta |= !(vehiculo = Busca(nombreVehiculo));
    for (Vip& v : vips) falta |= !(v.bicho = Busca(v.nombre));
    for (Objetivo& o : objetivos) falta |= !(o.bicho = Busca(o.nombre));
    // The tests read these creatures: without one of them there is no end to decide.
    if (falta) estado = APAGADO;
}

// Deaths count only while estado is ACTIVO, so not while an ending waits for the network. A
// creature listed twice adds two, which keeps the total in step with numObjetivos.
void FinMision::OnBichoMuerto(const Bicho* b) {
    if (objetivosMuertos == numObjetivos || estado != ACTIVO || objetivos.empty()) return;
    for (const Objetivo& o : objetivos)
        if (b && o.bicho == b) objetivosMuertos++;
}

void FinMision::OlvidaBicho(const Bicho* b) {
    if (!b) return;
    if (vehiculo == b) vehiculo = nullptr;
    for (Vip& v : vips)
        if (v.bicho == b) v.bicho = nullptr;
    for (Objetivo& o : objetivos)
        if (o.bicho == b) o.bicho = nullptr;
}

bool FinMision::EnZona(const Bicho* b) const {
    // This test comes before the one on b, so without a zone even a null creature passes.
    if (zonaHuida == -1) return true;
    const ListaZonasMapa* zonas = mision ? mision->GetZonas() : nullptr;
    return zonas && b && zonaHuida >= 0 && zonas->ContieneBicho(b, uint32_t(zonaHuida));
}

void FinMision::Update() {
    // The held ending is tried again on each update; nothing else is evaluated or counted down
    // meanwhile.
    if (estado == ESPERANDO_RED) {
        Ejecuta(filaEsperaRed);
        return;
    }
    if (estado != ACTIVO) return;
    Evalua();
    ModoDemo* demo = mision ? &mision->demo : nullptr;
    if (!demo || (!demo->corriendo && !demo->terminado)) {
        Decide();
    } else {
        // The demo's countdown runs here; its end is the mission's success.
        if (demo->corriendo) demo->Tick();
        // Asked on every update once the demo has finished; the unaVez mark of ending 9 lets only
        // the first request through.
        if (demo->terminado) Dispara(9);
    }
    // The countdown starts in the same update that set it: a delay of 100 drops to 99 at once and
    // runs out on the 100th update. If Decide has just left the state waiting for the network, the
    // slot is frozen.
    if (pendiente && estado == ACTIVO) {
        if (--retardoPendiente <= 0) {
            pendiente = 0;
            Ejecuta(filaPendiente);
        }
    }
}

void FinMision::Evalua() {
    // Starts true and is cleared by one VIP still standing. A null pointer is skipped, so a VIP
    // gone from the world does not clear it. With no VIPs it stays true, which is why Decide tests
    // for an empty list first.
    todosVipsPerdidos = 1;
    vipMuerto = 0;
    for (const Vip& v : vips) {
        if (!v.bicho) continue;
        if (v.bicho->flagsEstado & kMuerto)
            vipMuerto = 1;
        else if (!(v.bicho->flagsEstado & kIncapacitado))
            todosVipsPerdidos = 0;
    }
    vehiculoDestruido = algunVipHuido = todosVipsHuidos = algunVipEnVehiculo = todosVipsEnVehiculo = 0;
    vehiculoEnZona = todosAPieEnZona = conseguidoCumplido = abortado = valorConseguido = 0;
    if (misionVehiculo) {
        // Only VIPs that must flee can clear this. If none must, the vehicle alone reaching the
        // zone counts as everyone having fled.
        todosVipsEnVehiculo = 1;
        vehiculoDestruido = vehiculo && (vehiculo->flagsEstado & kMuerto) ? 1 : 0;
        for (const Vip& v : vips) {
            if (!v.debeHuir) continue;
            if (v.bicho && vehiculo && v.bicho->dentroDe == vehiculo)
                algunVipEnVehiculo = 1;
            else
                todosVipsEnVehiculo = 0;
        }
        vehiculoEnZona = EnZona(vehiculo) ? 1 : 0;
        if (!vehiculoDestruido && vehiculoEnZona) {
            todosVipsHuidos = todosVipsEnVehiculo;
            algunVipHuido = algunVipEnVehiculo;
        }
    } else {
        // On foot, with no VIP obliged to flee, this stays true from the start and the targets and
        // success flag alone decide.
        todosVipsHuidos = 1;
        for (const Vip& v : vips) {
            if (!v.debeHuir) continue;
            if (EnZona(v.bicho))
                algunVipHuido = 1;
            else
                todosVipsHuidos = 0;
        }
    }
    todosAPieEnZona = 1;
    const ListaZonasMapa* zonas = mision ? mision->GetZonas() : nullptr;
    for (const Vip& v : vips)
        if (v.debeHuir && !(zonaHuida >= 0 && zonas && v.bicho && zonas->ContieneBicho(v.bicho, uint32_t(zonaHuida))))
            todosAPieEnZona = 0;
    FlagsMision* flags = mision ? mision->GetFlags() : nullptr;
    // Stops at the first raised flag, and that flag's text is the last one written to ending 8.
    // With values 0, 1, 1 the second text stays and the third flag is not read.
    for (uint32_t i = 0; i < numAbortos && i < uint32_t(kMaxAbortos) && !abortado; i++) {
        if (flagsAbortados[i] == -1) continue;
        abortado = flags ? flags->GetValor(flagsAbortados[i]) : 0;
        for (Final& f : finales)
            if (f.id == 8) f.texto = textosAbortados[i];
    }
    if (flagConseguido != -1) valorConseguido = flags ? flags->GetValor(flagConseguido) : 0;
    // A mission without a success flag meets this condition from the start.
    conseguidoCumplido = valorConseguido || flagConseguido == -1;
    // With no targets this is 0 == 0, so they count as done.
    objetivosHechos = numObjetivos == objetivosMuertos ? 1 : 0;
    // At difficulty 0 a single dead VIP does not fail the mission, though losing all of them still
    // does. It must come before fallando is worked out.
    if (GetServiciosMision().GetDificultad() == 0) vipMuerto = 0;
    fallando = vipMuerto || abortado;
}

// The order of the branches matters: abort first, then all VIPs lost, one dead, vehicle destroyed,
// and only then the escape. Without VIPs only the abort can be asked for here.
void FinMision::Decide() {
    if (abortado) {
        Dispara(8);
    } else if (!vips.empty()) {
        if (todosVipsPerdidos) {
            Dispara(3);
        } else if (vipMuerto) {
            Dispara(2);
            // Holds back the destroyed vehicle ending from now on, once a VIP's death has been
            // asked for.
            muerteVipNotificada = 1;
        } else if (vehiculoDestruido && !perdidaVehiculoRetenida && !muerteVipNotificada) {
            Dispara(6);
        } else {
            bool hecho = false;
            if (todosVipsHuidos) {
                if (objetivosHechos && conseguidoCumplido) {
                    if (mision && mision->demo.activo)
                        mision->demo.Arranca(mision);
                    else
                        Dispara(9);
                    // Set in the demo case too: Arranca takes the place of ending 9, which Update
                    // asks for when the demo ends.
                    hecho = true;
                } else if (!objetivosHechos && avisoZonaArmado) {
                    // Ending 0 may repeat, so avisoZonaArmado limits it to one request per
                    // arrival. It is armed again below as soon as the VIPs no longer count as
                    // fled.
                    Dispara(0);
                    avisoZonaArmado = 0;
                    hecho = true;
                }
            }
            if (!hecho) {
                if (todosAPieEnZona && objetivosHechos && misionVehiculo && !todosVipsHuidos)
                    Dispara(4);
                else if (algunVipHuido && objetivosHechos && !todosVipsHuidos && conseguidoCumplido)
                    Dispara(1);
            }
        }
    }
    if (!todosVipsHuidos) avisoZonaArmado = 1;
}

void FinMision::Encola(int32_t fila) {
    // Rows not marked encolable are simply dropped. If ending 1 is pending when ending 9 comes,
    // ending 1 is lost here.
    if (!finales[fila].encolable) return;
    for (uint32_t i = 0; i < filasEncoladas && i < uint32_t(kNumFinales); i++)
        if (cola[i] == fila) return;
    if (filasEncoladas < uint32_t(kNumFinales)) cola[filasEncoladas++] = fila;
}

void FinMision::Dispara(int32_t id) {
    // An id that is not in the table falls back to row 0.
    int32_t fila = 0;
    for (int32_t i = 0; i < kNumFinales; i++)
        if (finales[i].id == id) fila = i;
    Final& f = finales[fila];
    const bool permitido = !(f.unaVez && f.usado);
    // Marked before the priority is known, so a once-only ending shut out by the pending one is
    // spent all the same. This also stops Decide, which asks again on each update, from restarting
    // the delay.
    f.usado = 1;
    if (!permitido) return;
    if (pendiente) {
        // On a tie the one already waiting stays.
        if (prioridadPendiente >= f.prioridad) {
            Encola(fila);
            return;
        }
        pendiente = 0;
        // Say ending 1 has 120 updates left and ending 2 arrives with a delay of 100: both reach
        // 26, so ending 1 runs now and ending 2 takes the slot. With 20 left, ending 1 would go to
        // Encola.
        if (retardoPendiente < 26 || f.retardo < 26)
            Encola(filaPendiente);
        else
            Ejecuta(filaPendiente);
    }
    if (f.retardo <= 0) {
        Ejecuta(fila);
        return;
    }
    pendiente = 1;
    prioridadPendiente = f.prioridad;
    retardoPendiente = f.retardo;
    filaPendiente = fila;
}

void FinMision::Ejecuta(int32_t fila) {
    if (fila < 0 || fila >= kNumFinales) return;
    filasEncoladas = 0;
    Final& f = finales[fila];
    // The VIPs may have recovered during the delay. The ending is then called off, and clearing
    // usado lets it be asked for again later.
    if (f.id == 3 && !todosVipsPerdidos) {
        f.usado = 0;
        return;
    }
    ServiciosMision& servicios = GetServiciosMision();
    // The four characters are packed with the first in the highest byte. The key itself is shown
    // when there is no text; it lives in this call's stack frame, so texto must not be kept after
    // returning.
    char clave[5] = {char(uint32_t(f.texto) >> 24), char(uint32_t(f.texto) >> 16), char(uint32_t(f.texto) >> 8),
                     char(f.texto), 0};
    const char* texto = servicios.GetTexto(f.texto, f.textoMision != 0);
    if (!texto) texto = clave;
    if (f.tipo == 0 || f.tipo == 1) {
        servicios.PideEstadoFin(f.tipo == 0 ? 2 : 1, texto);
        return;
    }
    if (!servicios.IsRedListo()) {
        // The request to resume is made once, however many updates the wait lasts.
        if (!reanudarRedPedido) {
            servicios.ReanudaRed();
            reanudarRedPedido = 1;
        }
        estado = ESPERANDO_RED;
        filaEsperaRed = fila;
        return;
    }
    // A request held for the network goes out once; the end check then goes on.
    if (estado == ESPERANDO_RED) estado = ACTIVO;
    EstadisticasMision* e = mision ? mision->GetEstadisticas() : nullptr;
    if (!e) return;
    // There are statistics only when there is a mission, so mision cannot be null here. The
    // scoring context is prepared before the ratings below read it.
    mision->PreparaPuntuacion();
    // The weighted score comes first, then the components. This is not the order of the PUNTUA
    // bits: damage is third among the components here and sixth there.
    const int32_t resultados[9] = {e->CalculaPuntuacion(), e->TestTiempo(),     e->GetNotaObjetivosSecundarios(),
                                   e->TestDanoRecibido(),  e->TestBajas(),      e->TestBajasSinDisparar(),
                                   e->TestAmordazados(),   e->TestVecesVisto(), e->TestEscenariosVisitados()};
    servicios.PideMisionCompleta(f.tipo, texto, resultados);
}

// One routine both saves and loads, so the order of the calls is the format: moving or adding one
// breaks existing saves. A failed load returns 1 with some fields already overwritten.
int FinMision::Serializa(int grabar, StreamGrabacion* s) {
    for (uint8_t* b : {&cargado, &misionVehiculo, &objetivosHechos, &pendiente}) s->SerializaUint8(grabar, *b);
    for (int32_t* v : {&prioridadPendiente, &retardoPendiente, &zonaHuida, &filaPendiente})
        s->SerializaInt32(grabar, *v);
    Relleno(grabar, 4, s);
    for (uint32_t* v : {&numVips, &numObjetivos, &objetivosMuertos, &filasEncoladas}) s->SerializaUint32(grabar, *v);
    s->SerializaInt32(grabar, numFilas);
    s->SerializaInt32(grabar, flagConseguido);
    for (int32_t& v : flagsAbortados) s->SerializaInt32(grabar, v);
    for (int32_t& v : textosAbortados) s->SerializaInt32(grabar, v);
    s->SerializaUint32(grabar, numAbortos);
    Relleno(grabar, 4, s);
    s->SerializaInt32(grabar, estado);
    s->SerializaInt32(grabar, filaEsperaRed);
    for (uint8_t* b :
         {&reanudarRedPedido, &perdidaVehiculoRetenida, &muerteVipNotificada, &avisoZonaArmado, &todosVipsPerdidos,
          &vipMuerto, &vehiculoDestruido, &algunVipHuido, &todosVipsHuidos, &algunVipEnVehiculo, &todosVipsEnVehiculo,
          &vehiculoEnZona, &todosAPieEnZona, &conseguidoCumplido, &abortado, &valorConseguido, &fallando})
        s->SerializaUint8(grabar, *b);
    if (s->HayError()) return 1;
    // Done before the lists are sized, so a bad count cannot ask for a huge allocation. A VIP
    // takes 41 bytes (a mark and a name) and a target 40: two VIPs and three targets need 202
    // bytes still unread.
    if (!grabar) {
        // Every count and row the head gives is checked before it is used.
        if (numFilas < 0 || numFilas > kNumFinales || filasEncoladas > uint32_t(kNumFinales) ||
            numAbortos > uint32_t(kMaxAbortos) || filaPendiente < 0 || filaPendiente >= kNumFinales ||
            filaEsperaRed < 0 || filaEsperaRed >= kNumFinales || numVips > uint32_t(kMaxCriaturas) ||
            numObjetivos > uint32_t(kMaxCriaturas) ||
            int64_t(numVips) * 41 + int64_t(numObjetivos) * kLargoNombre > s->GetRestante())
            return Falla(s, "saved end of mission out of range");
        if (estado < ACTIVO || estado > ESPERANDO_RED) return Falla(s, "saved end of mission in an unknown state");
    }
    if (Presencia(grabar, !objetivos.empty(), s)) {
        if (!grabar) objetivos.assign(numObjetivos, Objetivo{});
        for (Objetivo& o : objetivos) {
            s->Serializa(grabar, o.nombre, kLargoNombre);
            // A name read from the stream may fill all 40 bytes; without this zero, Busca would
            // run past its end.
            o.nombre[kLargoNombre - 1] = 0;
        }
    } else if (!grabar) {
        objetivos.clear();
    }
    if (Presencia(grabar, !vips.empty(), s)) {
        if (!grabar) vips.assign(numVips, Vip{});
        for (Vip& v : vips) {
            s->SerializaUint8(grabar, v.debeHuir);
            s->Serializa(grabar, v.nombre, kLargoNombre);
            v.nombre[kLargoNombre - 1] = 0;
        }
    } else if (!grabar) {
        vips.clear();
    }
    // numFilas entries are stored, not just the filasEncoladas in use.
    if (Presencia(grabar, true, s))
        for (int32_t i = 0; i < numFilas; i++) s->SerializaInt32(grabar, cola[i]);
    // The whole table is saved, so endings already spent and the text chosen for an abort survive
    // a load.
    for (Final& f : finales) {
        for (int32_t* v : {&f.id, &f.texto, &f.prioridad, &f.tipo, &f.retardo}) s->SerializaInt32(grabar, *v);
        for (uint8_t* b : {&f.encolable, &f.unaVez, &f.textoMision, &f.usado}) s->SerializaUint8(grabar, *b);
    }
    s->Serializa(grabar, nombreVehiculo, kLargoNombre);
    nombreVehiculo[kLargoNombre - 1] = 0;
    if (s->HayError()) return 1;
    if (!grabar) {
        // A bad queue entry becomes row 0 and does not make the load fail.
        for (int32_t i = 0; i < numFilas; i++)
            if (cola[i] < 0 || cola[i] >= kNumFinales) cola[i] = 0;
        // The counts follow the lists really read: a saved count of 3 with its list marked absent
        // becomes 0.
        numObjetivos = uint32_t(objetivos.size());
        numVips = uint32_t(vips.size());
        vehiculo = nullptr;
    }
    return 0;
}
