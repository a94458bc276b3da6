// The entity's saved block ("BICH") and the block of its parts, with the smaller parts' own blocks.
// Optional parts go as a 0/1 presence word; loading a 1 creates the part before its block.
#include "Juego/Acciones/Accion.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContadoresBicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/ElementosGeometria.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Bichos/CuadriculaMochila.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Volumenes/Esfera.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/Memoria.h"

#include <cstring>

namespace {

// Longest lists a saved entity may hold.
constexpr int64_t kMaxAcciones = 256;
constexpr int64_t kMaxEntradas = 1024;
constexpr int32_t kRangoMaximo = 3;
// Highest condition (4 drugged), control source (5 own routine) and life phase (5).
constexpr int32_t kEstadoAtontadoMaximo = 4;
constexpr int32_t kFuenteControlMaxima = 5;
constexpr int32_t kFaseVidaMaxima = 5;

// Returns true so that a caller can mark the error and fail in one expression, such as "return
// Falla (...), 1".
bool Falla(StreamGrabacion* s, const char* mensaje) {
    s->MarcaError(mensaje);
    return true;
}

// A count from the stream within its limit and within what the stream still holds.
bool CuentaMala(StreamGrabacion* s, int64_t n, int64_t maximo, int64_t bytesCada) {
    // An error already on the stream counts as a bad count, since n may not have been read.
    // Dividing what is left, instead of multiplying n, keeps the test free of overflow: with 3000
    // bytes left and 6 per entry, a count of 501 fails before the loop allocates anything.
    if (s->HayError()) return true;
    if (n < 0 || n > maximo || n > s->GetRestante() / bytesCada) return Falla(s, "saved count beyond its limit");
    return false;
}

// A tag of four characters; a load that finds another fails.
void Etiqueta(int g, const char* etiqueta, StreamGrabacion* s) {
    // The tag is copied because a load writes over the buffer. Nothing is returned: a mismatch
    // reaches the caller through HayError.
    char t[4];
    std::memcpy(t, etiqueta, 4);
    s->Serializa(g, t, 4);
    if (!g && !s->HayError() && std::memcmp(t, etiqueta, 4) != 0) s->MarcaError("saved tag out of step");
}

// The presence word of an optional part; loading a 1 makes a cleared part, a 0 frees it.
template <class T> bool Presencia(int g, T*& parte, StreamGrabacion* s) {
    // True means there is a part whose block must follow. False covers both an absent part and an
    // error, so callers have to look at HayError as well; paso in SerializaPartes does it for
    // them.
    uint32_t presente = g && parte ? 1 : 0;
    s->SerializaUint32(g, presente);
    if (s->HayError()) return false;
    if (!g) {
        // The old part goes before the new one is made, so a load does not mix the saved block
        // with earlier contents.
        DestruyeObjeto(parte);
        if (presente) parte = CreaObjeto<T>();
        if (presente && !parte) Falla(s, "no memory for a saved part");
    }
    return parte != nullptr;
}

// A registered part: its class name, then its own block when there is one.
template <class Registro, class T> int ParteRegistrada(int g, T*& parte, StreamGrabacion* s) {
    // The old object is destroyed before the class name is read, since the saved class may be a
    // different one. A null part after a good class name has no block and counts as success.
    if (!g) {
        Registro::Destruye(parte);
        parte = nullptr;
    }
    if (Registro::SerializaClase(g, parte, s)) return 1;
    return parte ? parte->Serializa(g, s) : 0;
}

// The fields travel through a local PosMundo and are written back only on success, so a failed
// read leaves v and poligono as they were.
int Pos(int g, float (&v)[3], PoligonoSuelo*& poligono, StreamGrabacion* s) {
    PosMundo p;
    p.x = v[0], p.y = v[1], p.z = v[2], p.poligono = poligono;
    if (SerializaPosMundo(g, p, s)) return 1;
    v[0] = p.x, v[1] = p.y, v[2] = p.z, poligono = p.poligono;
    return 0;
}

// A contents or tow list: loaded byte, owner, count, then per entry the entity and its saved
// world lists; a contents entry adds bit 0x8000 when hidden and 0x4000 when in use
// (the lists take nine bits).
constexpr uint16_t kBitOculto = 0x8000;
constexpr uint16_t kBitEnUso = 0x4000;

// Used for both contents and tow lists. The requires test drops the flag code at compile time for
// an entry type without flags, and conOculto switches it at run time. Example: a hidden entry with
// lists 0x80 is saved as 0x8080; the load masks it with 0x1FF to get 0x80 back and sets FL_OCULTO
// from the top bit.
template <class Entrada, class Lista> int Entradas(int g, Lista& lista, StreamGrabacion* s, bool conOculto) {
    s->SerializaUint8(g, lista.cargado);
    if (SerializaRefBicho(g, lista.dueno, s)) return 1;
    ListaEnlazada<Entrada*>& l = lista.GetLista();
    int32_t n = l.GetNumElementos();
    s->SerializaInt32(g, n);
    if (g) {
        for (NodoLista* nd = l.GetPrimerNodo(); nd; nd = l.GetSiguiente(nd)) {
            Entrada* e = ListaEnlazada<Entrada*>::GetElemento(nd);
            uint16_t w = e->listas;
            if constexpr (requires { e->flags; })
                if (conOculto) {
                    if (e->flags & EntradaContenido::FL_OCULTO) w |= kBitOculto;
                    if (e->flags & EntradaContenido::FL_EN_USO) w |= kBitEnUso;
                }
            if (SerializaRefBicho(1, e->bicho, s)) return 1;
            s->SerializaUint16(1, w);
        }
        return s->HayError() ? 1 : 0;
    }
    // The old entries go before the count is judged, so a refused count leaves the list empty.
    lista.FreeEntradas();
    if (CuentaMala(s, n, kMaxEntradas, 6)) return 1;
    for (int32_t i = 0; i < n; i++) {
        auto* e = new (std::nothrow) Entrada{};
        // The entry joins the list before its fields are read. From then on the list owns it, and
        // a failed read below needs no delete; only a failed Add has to free it here.
        if (!e || !l.Add(e)) return delete e, Falla(s, "no memory for a saved entry"), 1;
        if (SerializaRefBicho(0, e->bicho, s)) return 1;
        uint16_t w = 0;
        s->SerializaUint16(0, w);
        e->listas = uint16_t(w & 0x1FF);
        if constexpr (requires { e->flags; })
            if (conOculto) {
                if (w & kBitOculto) e->flags |= EntradaContenido::FL_OCULTO;
                if (w & kBitEnUso) e->flags |= EntradaContenido::FL_EN_USO;
            }
    }
    return s->HayError() ? 1 : 0;
}

} // namespace

// A grid that is not loaded is just its zero byte. On load, size and owner come before the
// placements, because each placement is checked against the size and put back through AddItem.
int CuadriculaMochila::Serializa(int g, StreamGrabacion* s) {
    if (!g) Reset();
    s->SerializaUint8(g, cargado);
    if (s->HayError()) return 1;
    if (!cargado) return 0;
    // A failed load empties the placements and marks the grid not loaded, so no half-read grid
    // remains. A failed save changes neither.
    auto falla = [&] {
        if (!g) VaciaColocaciones(), cargado = 0;
        return 1;
    };
    s->SerializaInt32(g, ancho);
    s->SerializaInt32(g, alto);
    s->SerializaInt32(g, grafico);
    if (s->HayError()) return falla();
    // The size is checked before anything uses it: the placement tests below rely on ancho and
    // alto lying in 0..kLadoMaximo.
    if (!g && (ancho < 0 || ancho > kLadoMaximo || alto < 0 || alto > kLadoMaximo)) {
        Falla(s, "saved backpack grid size out of range");
        return falla();
    }
    if (SerializaRefBicho(g, dueno, s)) return falla();
    int32_t n = GetNumColocaciones();
    s->SerializaInt32(g, n);
    if (g) {
        for (NodoLista* nodo = colocaciones.GetPrimerNodo(); nodo; nodo = colocaciones.GetSiguiente(nodo)) {
            ColocacionMochila* c = ListaEnlazada<ColocacionMochila*>::GetElemento(nodo);
            s->SerializaInt32(g, c->x);
            s->SerializaInt32(g, c->y);
            s->SerializaUint8(g, c->rotado);
            if (SerializaRefBicho(g, c->objeto, s)) return 1;
        }
        return s->HayError() ? 1 : 0;
    }
    VaciaColocaciones();
    // The limit is one placement per cell of the largest grid. Of the 13 bytes counted for each, 9
    // are the two coordinates and the rotation byte.
    if (CuentaMala(s, n, int64_t(kLadoMaximo) * kLadoMaximo, 13)) return falla();
    for (int32_t i = 0; i < n; i++) {
        int32_t x = 0, y = 0;
        uint8_t rotado = 0;
        Bicho* objeto = nullptr;
        s->SerializaInt32(g, x);
        s->SerializaInt32(g, y);
        s->SerializaUint8(g, rotado);
        // The error test comes before x and y are used, as a failed read may leave them without
        // saved values.
        if (SerializaRefBicho(g, objeto, s) || s->HayError()) return falla();
        // Only the placement's origin is tested here: with ancho 5, x may be 0 to 4.
        if (x < 0 || x >= ancho || y < 0 || y >= alto) {
            Falla(s, "saved backpack placement outside its grid");
            return falla();
        }
        // A non-zero result means that AddItem refused the placement, and the whole grid is then
        // given up.
        if (AddItem(objeto, x, y, rotado != 0)) {
            Falla(s, "no room for a saved backpack placement");
            return falla();
        }
    }
    return 0;
}

// Saves or loads the parts in one fixed order, which is the format itself: moving, adding or
// removing a step makes existing saves unreadable. Serializa calls it after the flag words and
// before the remaining fields.
int Bicho::SerializaPartes(int g, StreamGrabacion* s) {
    bool fallo = false;
    // The first failure makes the later steps do nothing. The HayError test also catches steps
    // that return 0 although the stream has failed, for example when Presencia could not create
    // its part.
    auto paso = [&](auto&& f) {
        if (!fallo && (f() || s->HayError())) fallo = true;
    };
    paso([&] {
        // The comma expression ends in false, so a part that was written or read counts as
        // success, just like an absent one.
        return Presencia(g, dimCuad, s) && (s->SerializaInt32(g, dimCuad->dimX), s->SerializaInt32(g, dimCuad->dimY),
                                            s->SerializaInt32(g, dimCuad->icono), false);
    });
    paso([&] { return Presencia(g, habitaculo, s) ? habitaculo->Serializa(g, s) : 0; });
    paso([&] { return Presencia(g, apuntadoVertical, s) ? apuntadoVertical->Serializa(g, s) : 0; });
    paso([&] { return Presencia(g, remolque, s) ? Entradas<EntradaRemolque>(g, *remolque, s, false) : 0; });
    paso([&] { return ParteRegistrada<RegistroAnimadores>(g, animador, s); });
    paso([&] { return Presencia(g, animador2d, s) ? animador2d->Serializa(g, s) : 0; });
    paso([&] { return Presencia(g, silueta, s) ? silueta->Serializa(g, s) : 0; });
    // The same tag stands before and after the behaviour's block. If a behaviour reads more or
    // less than it saved, the second tag fails the load there instead of letting the sight part
    // start from the wrong place.
    Etiqueta(g, "COMP", s);
    paso([&] {
        if (ParteRegistrada<RegistroCompor>(g, compor, s)) return 1;
        // A behaviour still without an owner after its block gets this entity; one that restored
        // an owner keeps it.
        if (!g && compor && !compor->GetBicho()) compor->SetBicho(this);
        return 0;
    });
    Etiqueta(g, "COMP", s);
    paso([&] {
        if (ParteRegistrada<RegistroVistaTriangular>(g, vista, s)) return 1;
        if (!g && vista && vista->cargado && !vista->GetDueno()) vista->SetDueno(this);
        return 0;
    });
    paso([&] { return ParteRegistrada<RegistroMotores>(g, motor, s); });
    paso([&] { return ParteRegistrada<RegistroVolumenes>(g, zonaSeleccion, s); });
    paso([&] { return ParteRegistrada<RegistroFormas>(g, volumen, s); });
    paso([&] {
        // The count goes first, then for each action its class name and its own block. A null
        // action has no block, on saving as on loading.
        int32_t n = acciones.GetNumElementos();
        s->SerializaInt32(g, n);
        if (g) {
            for (NodoLista* nd = acciones.GetPrimerNodo(); nd; nd = acciones.GetSiguiente(nd)) {
                Accion* a = ListaEnlazada<Accion*>::GetElemento(nd);
                if (RegistroAcciones::SerializaClase(1, a, s) || (a && a->Serializa(1, s))) return 1;
            }
            return 0;
        }
        Accion* a = nullptr;
        while (acciones.PopPrimero(&a)) RegistroAcciones::Destruye(a);
        // The old actions have already been popped and destroyed here, so a bad count leaves the
        // list empty.
        if (CuentaMala(s, n, kMaxAcciones, 4)) return 1;
        for (int32_t i = 0; i < n; i++) {
            a = nullptr;
            if (RegistroAcciones::SerializaClase(0, a, s)) return 1;
            // No block follows a null action, so the loop goes straight on to the next class name.
            // The list can therefore end up shorter than n.
            if (!a) continue;
            // The owner is set before the action reads its block. The action also joins the list
            // before that, so after a failed block the list still owns it; only a failed Add
            // destroys it here.
            a->SetBicho(this);
            if (!acciones.Add(a)) return RegistroAcciones::Destruye(a), 1;
            if (a->Serializa(0, s)) return 1;
        }
        return 0;
    });
    // Hearing has a presence word instead of a saved class name, and a load always creates the
    // class "Oido". The old object is destroyed first; a present part that could not be created
    // fails the step.
    paso([&] {
        if (!g) RegistroOido::Destruye(oido), oido = nullptr;
        uint32_t p = oido ? 1 : 0;
        s->SerializaUint32(g, p);
        if (!g && p) oido = RegistroOido::Create("Oido");
        if (!p) return 0;
        if (!oido || oido->Serializa(g, s)) return 1;
        // The owner is filled in only for a loaded part that did not restore one.
        if (!g && oido->cargado && !oido->GetBicho()) oido->SetDueno(this);
        return 0;
    });
    // Smell follows the same steps as hearing, with its own registry and class name.
    paso([&] {
        if (!g) RegistroOlfato::Destruye(olfato), olfato = nullptr;
        uint32_t p = olfato ? 1 : 0;
        s->SerializaUint32(g, p);
        if (!g && p) olfato = RegistroOlfato::Create("Olfato");
        if (!p) return 0;
        if (!olfato || olfato->Serializa(g, s)) return 1;
        if (!g && olfato->cargado && !olfato->GetBicho()) olfato->SetDueno(this);
        return 0;
    });
    paso([&] { return Presencia(g, aproximacion, s) ? aproximacion->Serializa(g, s) : 0; });
    paso([&] { return Presencia(g, interaccion, s) ? interaccion->Serializa(g, s) : 0; });
    paso([&] { return SerializaContadoresBicho(g, contadores, s); });
    paso([&] { return Presencia(g, estadoLogico, s) ? estadoLogico->Serializa(g, s) : 0; });
    paso([&] { return Presencia(g, contenido, s) ? Entradas<EntradaContenido>(g, *contenido, s, true) : 0; });
    paso([&] { return Presencia(g, cuadricula, s) ? cuadricula->Serializa(g, s) : 0; });
    paso([&] {
        if (!Presencia(g, referencia, s)) return 0;
        // The sector is not touched when the entity reference fails, and the result is brought
        // down to 0 or 1.
        return SerializaRefBicho(g, referencia->bicho, s) || SerializaRefSector(g, referencia->poligono, s) ? 1 : 0;
    });
    // This bit does not survive a load. Serializa has read flagsEstado before it calls this
    // method, so clearing the bit here acts on the loaded value.
    if (!g) flagsEstado &= ~0x2000000u;
    return fallo || s->HayError() ? 1 : 0;
}

// Saves (g non-zero) or loads the entity through the same sequence of calls, so both directions
// keep the same order. Returns 0 on success and 1 on failure, a null stream included. An entity
// that is not loaded is just its zero byte, without tags.
int Bicho::Serializa(int g, StreamGrabacion* s) {
    if (!s) return 1;
    // The earlier contents are released and reset before the first byte is read, so a load that
    // finds a zero byte ends with the reset entity.
    if (!g) {
        ReleaseSiCargado();
        Reset();
    }
    s->SerializaUint8(g, cargado);
    if (!cargado || s->HayError()) return s->HayError() ? 1 : 0;

    // The body is a lambda so that each of its early returns comes out at the same place, where
    // the closing tag and the clean-up after a failed load are handled.
    auto cuerpo = [&]() -> int {
        Etiqueta(g, "BICH", s);
        char token[32] = {};
        // At most 31 characters are copied into the zeroed buffer, which keeps its terminator: a
        // name of 40 characters is saved as its first 31.
        std::memcpy(token, GetNombreToken(), std::strlen(GetNombreToken()) < 31 ? std::strlen(GetNombreToken()) : 31);
        if (SerializaNombre(g, token, s)) return 1;
        if (!g) SetNombreToken(token);
        if (Pos(g, pos, poligono, s)) return 1;
        s->SerializaUint8(g, puedeSalir);
        s->SerializaUint32(g, codigoAyuda);
        s->SerializaUint8(g, visibleDeseado);
        s->SerializaUint8(g, visiblePermitido);
        s->SerializaUint8(g, visible);
        s->SerializaUint32(g, tipoMotor);
        s->SerializaUint32(g, tipoColision);
        s->SerializaUint32(g, tipo);
        s->SerializaInt32(g, bandoOriginal);
        s->SerializaInt32(g, bando);
        s->SerializaFloat(g, radioManejo);
        s->SerializaInt32(g, escenario);
        s->SerializaUint32(g, angulo);
        // Route points are not built: a saved point is none.
        int32_t punto = -1, ruta = -1;
        // The pair is always saved as -1, -1. A load reads both words to keep its place in the
        // stream and drops them.
        s->SerializaInt32(g, punto);
        s->SerializaInt32(g, ruta);
        puntoCamino = nullptr;
        s->SerializaFloat(g, avanceCamino);
        if (SerializaRefFachada(g, fachada, s)) return 1;
        s->SerializaUint8(g, marcaCamino);
        s->SerializaUint16(g, listasMundo);
        s->SerializaUint16(g, marcasMundo);
        // The third word is the captivity word; its later copy, among the player unit's words, is the
        // one that stays on load (earlier saves left the third 0).
        for (uint32_t* f : {&flagsA, &flagsB, &flagsCautivo, &flagsFlash, &flagsEstado, &flagsZona, &flagsSeleccion,
                            &permisosConduccion, &flagsC, &flagsControl, &flagsControl2, &flagsD, &flagsExtra,
                            &flagsVisibilidad, &flagsPersonaje, &flagsCautivo, &flagsEstado2})
            s->SerializaUint32(g, *f);
        s->SerializaInt32(g, tipoTraza);
        s->SerializaInt32(g, valorTraza);
        s->SerializaUint8(g, marcaA);
        s->SerializaUint8(g, marcaB);
        s->SerializaUint32(g, colorPunto);
        if (SerializaRefSector(g, poligonoPendiente, s)) return 1;
        s->SerializaUint8(g, teleportPendiente);
        for (float& f : posPendiente) s->SerializaFloat(g, f);
        s->SerializaUint32(g, anguloPendiente);
        s->SerializaUint8(g, marcaMovimientoA);
        s->SerializaUint8(g, marcaMovimientoB);
        s->SerializaUint8(g, fantasma);
        s->SerializaInt32(g, valorA);
        for (Bicho** r : {&dentroDe, &bichoAuxiliar, &contenedor, &portador, &remolcador, &objetoEnUso})
            if (SerializaRefBicho(g, *r, s)) return 1;
        s->SerializaUint32(g, valorObjetoEnUso);
        s->SerializaInt32(g, vidaMaxima);
        s->SerializaInt32(g, vida);
        // The parts sit in the middle of the entity's block, after the flag words and life values
        // and before the fields below.
        if (SerializaPartes(g, s)) return 1;
        s->SerializaUint8(g, iconoPorCompor);
        s->SerializaUint8(g, sigueContenedor);
        if (Pos(g, posGuardada1.pos, posGuardada1.poligono, s) || Pos(g, posGuardada2.pos, posGuardada2.poligono, s))
            return 1;
        if (SerializaRefBicho(g, bichoAuxiliar3, s)) return 1;
        s->SerializaInt32(g, valorB);
        s->SerializaUint32(g, marcaBusqueda);
        if (SerializaRefBicho(g, bichoAuxiliar2, s)) return 1;
        // The dummy by its owner: the world's dummy that this entity owns.
        uint32_t hayDummy = dummy ? 1 : 0;
        // The dummy itself is not saved here, only the entity it belongs to. The load searches the
        // world by that owner, so the world must already hold the dummy for it to be found.
        s->SerializaUint32(g, hayDummy);
        if (hayDummy) {
            Bicho* dueno = g ? dummy->bicho : nullptr;
            if (SerializaRefBicho(g, dueno, s)) return 1;
            if (!g && g_Mundo && dueno) dummy = g_Mundo->FindDummyDeBicho(dueno);
        }
        for (Bicho** r : {&ventana, &puerta, &escala, &acceso, &accesoEscala})
            if (SerializaRefBicho(g, *r, s)) return 1;
        char nombreCable[32] = {};
        // Copying 31 characters into a zeroed buffer of 32 leaves the terminator in place.
        if (g && cable) std::strncpy(nombreCable, cable->GetNombre(), 31);
        if (SerializaNombre(g, nombreCable, s)) return 1;
        // The cable is found again by name; an empty name or no world gives null.
        if (!g) cable = nombreCable[0] && g_Mundo ? g_Mundo->FindCable(nombreCable) : nullptr;
        s->SerializaInt32(g, valorC);
        s->SerializaUint8(g, cambioEstadoPendiente);
        // The crewed tank's gun and wheel the character sits at.
        for (Bicho** r : {&bichoAuxiliar4, &asientoArtillero, &asientoConductor})
            if (SerializaRefBicho(g, *r, s)) return 1;
        s->SerializaUint8(g, transferibleAAleman);
        s->SerializaUint8(g, transferibleAChusma);
        s->SerializaUint8(g, bloqueadoEnContenedor);
        s->SerializaInt32(g, pesoGramos);
        // Watch records are not built: saved by an empty name.
        char nombreVigilancia[32] = {};
        if (SerializaNombre(g, nombreVigilancia, s)) return 1;
        vigilancia = nullptr;
        if (SerializaRefBicho(g, bichoAuxiliar7, s)) return 1;
        // The presence word keeps a null image apart from an empty name: null saves 0 and nothing
        // more, while an empty name saves 1 and loads as an allocated string of one byte.
        uint32_t hayImagen = imagenEspecial ? 1 : 0;
        s->SerializaUint32(g, hayImagen);
        if (hayImagen) {
            char imagen[32] = {};
            if (g) std::strncpy(imagen, imagenEspecial, 31);
            if (SerializaCadena(g, imagen, sizeof(imagen), s)) return 1;
            if (!g) {
                // The entity gets its own copy, since the buffer read into is local. The extra
                // byte is for the terminator.
                imagenEspecial = static_cast<char*>(AllocMemoria(std::strlen(imagen) + 1));
                if (!imagenEspecial) return 1;
                std::memcpy(imagenEspecial, imagen, std::strlen(imagen) + 1);
            }
        }
        s->SerializaUint8(g, hablaAL);
        s->SerializaUint8(g, hablaJP);
        s->SerializaUint8(g, tieneTextoInfo);
        s->SerializaUint32(g, textoInfo);
        // The rank, 0..3, in one byte; any other value fails the load.
        uint8_t rangoGuardado = rango >= 0 && rango <= kRangoMaximo ? uint8_t(rango) : 0;
        s->SerializaUint8(g, rangoGuardado);
        if (!g) {
            // A save writes a rank outside 0..3 as 0, so a byte of 4 or more cannot come from this
            // code and fails the load.
            if (rangoGuardado > kRangoMaximo) return 1;
            rango = rangoGuardado;
        }
        s->SerializaInt32(g, ticksFlash);
        s->SerializaInt32(g, ticksFlashSeleccion);
        s->SerializaUint8(g, flashMostrado);
        s->Serializa(g, colorFlash, 3);
        s->SerializaUint8(g, colorFlashDefinido);
        s->SerializaUint32(g, modoSilueta);
        s->SerializaInt32(g, indiceVoz);
        // The behaviours' words on the entity: march bits, condition, the use mask again (read
        // above with the flag words; its copy here is not read back), control source, life phase,
        // body state, class bits, then who claimed the alarm over the body.
        s->SerializaUint32(g, flagsMarcha);
        s->SerializaInt32(g, estadoAtontado);
        // The copy goes through a local, so loading it leaves the flagsA read earlier unchanged.
        uint32_t copiaUso = flagsA;
        s->SerializaUint32(g, copiaUso);
        s->SerializaInt32(g, fuenteControl);
        s->SerializaInt32(g, faseVida);
        s->SerializaUint32(g, estadoCuerpo);
        s->SerializaUint32(g, flagsClase);
        // Stream errors are dealt with first, so that the range test below judges values that were
        // really read.
        if (s->HayError()) return 1;
        // The ranges are tested on load only; a save writes the values as they are.
        if (!g && (estadoAtontado < 0 || estadoAtontado > kEstadoAtontadoMaximo || fuenteControl < 0 ||
                   fuenteControl > kFuenteControlMaxima || faseVida < 0 || faseVida > kFaseVidaMaxima))
            return Falla(s, "saved condition, control source or life phase out of range"), 1;
        if (SerializaRefSeguraBicho(g, descubridor, s)) return 1;
        // The kind mask's high word (its low word is flagsVisibilidad, above), the priority word,
        // the preferred-prey byte, the acted-by-a-script byte, the incapacity code and the
        // wounded bits (the last two were zero bytes in earlier saves).
        s->SerializaUint32(g, flagsPercepcion2);
        s->SerializaUint32(g, prioridadBicho);
        s->SerializaUint8(g, presaPreferente);
        s->SerializaUint8(g, actuoScript);
        s->SerializaUint8(g, tipoIncapacidad);
        s->SerializaUint8(g, flagsHerido);
        // The number of attackers is not saved; it starts again from 0 after a load.
        if (!g) numAtacantes = 0;
        // Who killed the entity, how he stood, his window and the body's grenade mark.
        if (SerializaRefSeguraBicho(g, matador, s)) return 1;
        s->SerializaInt32(g, codigoMuerte);
        if (SerializaRefSeguraBicho(g, ventanaMuerte, s)) return 1;
        s->SerializaUint32(g, flagsVisualizacion);
        if (s->HayError()) return 1;
        // Both checks are made on load only. The script byte must be 0 or 1, and the death code
        // may go up to and including kMuertoCercaDeLosSuyos.
        if (!g && actuoScript > 1) return Falla(s, "saved acted-by-a-script byte above 1"), 1;
        if (!g && (codigoMuerte < 0 || codigoMuerte > kMuertoCercaDeLosSuyos))
            return Falla(s, "saved death code out of range"), 1;
        return 0;
    };
    int r = cuerpo();
    // The closing tag shows whether the body used exactly what was saved. It is also handled after
    // a failed body, which does no harm to the result: both cases end in the branch below.
    Etiqueta(g, "BICH", s);
    if (r || s->HayError()) {
        // A failed load releases whatever had been read and leaves the entity marked as not
        // loaded. A failed save leaves the entity in place and just returns 1.
        if (!g) {
            Release();
            cargado = 0;
        }
        return 1;
    }
    // This comes after all checks, so an entity whose load failed, already released above, is not
    // added to the lists here. Without a world nothing is joined and the load still succeeds.
    if (!g && g_Mundo) {
        // The restored side and graphics join the world's lists again.
        if (bando == BANDO_ALIADO) g_Mundo->AddAliado(this);
        if (bando == BANDO_ALEMAN) g_Mundo->AddAleman(this);
        // Any one of the three graphic parts is enough, and they can be tested only now that
        // SerializaPartes has restored them.
        if (animador || animador2d || silueta) g_Mundo->AddActivado(this);
    }
    return 0;
}
