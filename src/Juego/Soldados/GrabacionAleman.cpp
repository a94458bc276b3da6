// The enemy soldier's saved block: his fields in a fixed order, with the blocks of the components
// he owns inside it.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Criaturas/LecturaScript.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Grabacion/PasadaCampos.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"

namespace {

constexpr char kEtiqueta[4] = {'A', 'L', 'E', 'S'};
// Upper bounds of the lists the block carries; a load never sizes anything past them.
constexpr int32_t kMaxPuntosZona = ComporAlemanScript::kMaxPuntosZona;
constexpr int32_t kMaxAyudantes = 64;
constexpr int32_t kMaxVerticesPoligono = 4096;
constexpr int32_t kBytesPosMundo = 20;
constexpr int32_t kBytesNombre = 4;
constexpr int32_t kBytesCostumbrista = 48;

// One walk over the block, with the soldier's own compound fields.
struct Paso : PasadaCampos {
    Paso(int grabar, StreamGrabacion* stream) : PasadaCampos(grabar, stream, kEtiqueta) { estricto = true; }

    // A target that only ever holds an entity: its handling point travels empty.
    void ObjBicho(Objetivo& o) {
        RefSeg(o.bicho);
        Pos(o.posicion);
        RefDuenoVacia();
        if (!g) RefSegura::Reset(&o.punto);
        Pos(o.posPunto);
        Pos(o.posDueno);
        U8(o.tipo);
    }
    // A followed target: its entity (while it is still the fight's enemy), two places and the tick.
    void Cacheado(ObjetivoCacheado& c, Bicho* vigente) {
        Bicho* b = g && c.objetivo == vigente ? vigente : nullptr;
        Ref(b);
        PosMundo a{c.posicion[0], c.posicion[1], c.posicion[2], c.poligono};
        PosMundo ant{c.posicionAnterior[0], c.posicionAnterior[1], c.posicionAnterior[2], c.poligonoAnterior};
        Pos(a);
        Pos(ant);
        int32_t t = int32_t(c.tick);
        I32(t);
        if (!g && ok) {
            c.objetivo = b;
            c.posicion[0] = a.x, c.posicion[1] = a.y, c.posicion[2] = a.z, c.poligono = a.poligono;
            c.posicionAnterior[0] = ant.x, c.posicionAnterior[1] = ant.y, c.posicionAnterior[2] = ant.z;
            c.poligonoAnterior = ant.poligono;
            c.tick = uint32_t(t);
        }
    }
    void Nombre(EntradaNombre*& e) {
        if (Sigue()) Haz(SerializaRefNombreLista(g, e, s));
    }
    void Luz(LuzDinamica*& l) {
        if (Sigue()) Haz(SerializaRefLuz(g, l, s));
    }
    void F32Vacio() {
        float v = 0;
        F32(v);
    }
    // A route of the mission's bank by its name; one no longer there loads as none.
    void RefRuta(Ruta*& r) {
        EntradaListaNombrada* e = r;
        const ListaNombrada* lista = g_Mundo && g_Mundo->mision ? &g_Mundo->mision->rutas : nullptr;
        if (Sigue()) Haz(SerializaRefListaNombrada(g, e, lista, s));
        if (!g && ok) r = static_cast<Ruta*>(e);
    }
    void NombreVacio() {
        EntradaNombre* e = nullptr;
        if (Sigue()) Haz(SerializaRefNombreLista(g, e, s));
    }
    void RefConPosVacia() {
        RefVacia();
        PosVacia();
    }
    // Entity, two positions, a word.
    void DatosObjetivoVacios() {
        RefVacia();
        PosVacia();
        PosVacia();
        I32s(1);
    }
    // The decoy's record (five words, the point, the decoy), facing it, the countdown.
    void Patada(ComporAlemanScript& a) {
        DatosEstimulo& d = a.datosPatada;
        for (int32_t* v : {&d.primera, &d.codigo, &d.clase}) I32(*v);
        F32(d.radio2);
        I32(d.duracion);
        Pos(d.pos);
        RefSegRef(a.senuelo);
        U8(a.encaradoPatada);
        I32(a.ticksPatada);
    }
    void NombreConPosVacio() {
        RefVacia();
        I32s(3);
        PosVacia();
    }
    // A count checked against what the stream holds, then that many elements skipped with salta.
    template <class Salta> void ListaVacia(int32_t bytesCada, int32_t maximo, const char* motivo, Salta salta) {
        int32_t n = 0;
        if (!Sigue()) return;
        if (!SerializaCuenta(g, s, n, bytesCada, maximo)) return Falla(motivo);
        for (int32_t i = 0; i < n && Sigue(); i++) salta();
    }
    // A window double as its owner's name behind a presence word (0 or 1); loaded as that owner's
    // double, none when he has none.
    void RefDummy(RefSegura& r) {
        const Dummy* d = g ? static_cast<const Dummy*>(r.objetivo) : nullptr;
        Bicho* dueno = d ? d->bicho : nullptr;
        uint32_t presente = dueno ? 1 : 0;
        U32(presente);
        if (!Sigue()) return;
        if (presente > 1) return Falla("soldier: window double presence word is not 0 or 1");
        if (presente) Ref(dueno);
        if (g || !ok) return;
        RefSegura::Reset(&r);
        RefSegura::SetPlano(&r, dueno ? dueno->dummy : nullptr);
    }
    // An entity reference and a position; a load leaves no handling point.
    void RefConPos(Objetivo& o) {
        if (!g) o.Clear();
        RefSeg(o.bicho);
        Pos(o.posicion);
    }
    // A vertex count, then x and y of each vertex.
    void Poligono(Poligono2D& poligono) {
        int32_t n = poligono.GetNumVertices();
        if (!Sigue()) return;
        if (!SerializaCuenta(g, s, n, 8, kMaxVerticesPoligono))
            return Falla("soldier: polygon vertex count out of range");
        if (!g) poligono.SetNumVertices(n);
        Vertice2D* v = poligono.GetVertices();
        for (int32_t i = 0; i < n && Sigue(); i++) F32(v[i].x), F32(v[i].y);
    }
    void PoligonoVacio() {
        ListaVacia(8, kMaxVerticesPoligono, "soldier: polygon vertex count out of range", [this] { I32s(2); });
    }
    // The 44-byte view settings.
    void Vista(std::unique_ptr<DatosVistaVigilador>& v) {
        Propio(v, [this](DatosVistaVigilador& d) {
            for (int32_t* x : {&d.modoNormal, &d.modoA, &d.modoB}) I32(*x);
            for (uint32_t* x : {&d.amplCorta, &d.amplNormal, &d.amplLarga, &d.maxBarrido, &d.pasoBarrido}) U32(*x);
            for (float* x : {&d.longCorta, &d.longNormal, &d.longLarga}) F32(*x);
            return ok ? 0 : 1;
        });
    }
};

} // namespace

int ComporAlemanScript::Serializa(int grabar, StreamGrabacion* s) {
    // His owner and his components' references find their characters or fail the load.
    RefsBichoEstrictas estrictas;
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] {
            LiberaComponentes();
            Limpia();
            bicho = nullptr;
        }))
        return resultado;

    Paso p(grabar, s);
    p.Etiqueta();
    p.U32(estado.bitsEstado);
    p.I32(estado.armaActual);
    for (int32_t* v : {&instruccion, &modo, &accion, &fase, &faseInstruccion, &alertado, &ticksAlerta, &ticksCalma})
        p.I32(*v);
    p.U32(flags);
    p.U8(escaneando);
    p.U32(flagsGuardados);
    p.Pos(posDisparoScript);
    // The fight.
    p.ObjBicho(objetivoAtaque);
    p.Cacheado(datosAtaque, objetivoAtaque.GetBicho());
    p.I32(tiempoApuntandoFijo);
    p.I32(ticksAviso);
    // The track.
    p.RefSeg(pista);
    p.I32(carrilPista);
    p.I32(puntoPista);
    p.I32(ticksSinVer);
    p.I32(cuentaGiro);
    // The lamp and the linked searchlight.
    p.U8s(1);
    p.U8(tengoLinterna);
    p.F32(faseLinterna);
    p.U8(tieneFocoAsociado);
    p.RefSeg(focoAsociado);
    p.Luz(luzFocoAsociado);
    p.U8(noMirarAlPerro);
    for (int32_t* v :
         {&tiempoSenuelo, &tiempoTabaco, &tiempoCadaver, &tiempoAtontado, &tiempoAtontadoFacil, &tiempoEmpujado})
        p.I32(*v);
    // Smoking.
    p.RefSeg(tabaco);
    p.I32(ticksTabaco);
    p.I32(ticksEventoCoger);
    p.I32(etapaFumar);
    p.U8(fumaPropio);
    // Roles: sniper, lookout, gunner, torturer.
    p.I32(rol);
    p.U8(soyBuzo);
    p.U8(francotiradorApostado);
    p.I32(ticksPunteria);
    for (float(&h)[3] : historialPosObjetivo) p.F32(h[0]), p.F32(h[1]), p.F32(h[2]);
    p.I32(indiceHistorial);
    p.F32(fasePunteria);
    p.U8(primerDisparoHecho);
    // The watch through binoculars.
    p.I32(ticksVigia);
    p.U8(vigiaSinFin);
    p.I32(animVigia);
    p.I32(framesVigia);
    p.Texto(tokenArtillero);
    p.RefSeg(artillero);
    p.ObjBicho(objetivoVigia);
    p.I32s(1);
    p.I32(ticksAvisoArtillero);
    p.I32(ticksPerdido);
    p.Texto(zonaDisparoCanon);
    p.I32(indiceZonaCanon);
    // The gunner and the static weapon.
    p.RefSeg(armaEstatica);
    p.U32(anguloReposoArma);
    p.ObjBicho(objetivoArma);
    p.ObjBicho(objetivoArmaVisto);
    p.Pos(posArmaEstatica);
    p.I32(ticksArma);
    p.U8(armaApuntada);
    p.U8(escuchaSonidos);
    p.I32(ticksTortura);
    p.RefSegRef(torturado);
    p.Texto(tokenTorturado);
    p.I32(animTortura);
    // The script's fence, looking, fighting.
    p.RefSegRef(alambradaScript);
    p.RefSeg(objetivoMirada.bicho);
    p.Pos(objetivoMirada.posicion);
    p.U8(continuarScriptTrasMirar);
    p.U8(miradaSinBicho);
    p.RefConPos(bichoCombate);
    p.RefDummy(objetivoCombate.dummy);
    p.Pos(objetivoCombate.pos);
    p.Pos(objetivoCombate.posDueno);
    // Incapacitation.
    p.U8(despiertoPorGolpe);
    for (int32_t* v : {&ticksAtontado, &faseAtontado, &duracionAtontado, &faseTropiezo, &bitsTropiezo, &ticksTropiezo,
                       &faseAtado, &bitsAtado, &ticksAtado})
        p.I32(*v);
    p.U8(desnudo);
    p.U8(revisarArmas);
    p.I32s(1); // reserved
    // Distraction.
    p.ObjBicho(objetoDistraccion);
    p.I32(ticksDistraccion);
    p.Pos(posDistraccion);
    p.I32(ordenDistraccion);
    p.I32(faseDistraccion);
    p.U8(distraccionAtendida);
    p.Pos(posInicial);
    p.U32(anguloInicial);
    p.RefSeg(bichoMirada);
    p.I32s(1);
    // Script window and animation, corpse, shot target, watched place, sniper post.
    p.RefConPos(ventanaScript);
    p.I32(posturaVentana);
    p.I32(ticksAnimScript);
    p.U8(pararAnimScript);
    p.RefConPos(cadaver);
    p.U8(alarmaTrasCadaver);
    p.U8(cadaverVisto);
    p.I32(ticksCadaver);
    p.ObjBicho(objetivoDisparo);
    p.I32(ticksObjetivo);
    p.RefConPos(lugarVigilado);
    p.RefVacia();
    p.I32(ticksVigilarLugar);
    // The firing post's two positions.
    p.Pos(posFrancotirador);
    p.Pos(posFrancotirador2);
    p.I32(ticksFrancotirador);
    // Grenades.
    p.F32(distLanzamientoVentana);
    p.ObjBicho(objetivoGranadaVentana);
    p.Pos(posGranadaVentana);
    p.I32(ticksGranadaVentana);
    p.F32(distLanzamientoGrupo);
    p.ObjBicho(objetivoGranada);
    p.Pos(posGranada);
    p.I32(ticksGranada);
    p.I32s(1);
    // The throwing point and the target point, as the stimulus gave them.
    p.Pos(posLanzamiento);
    p.Pos(posImpactoGranada);
    p.I32(ticksLanzamiento);
    p.I32(idEventoMundo);
    p.I32(ticksEventoMundo);
    // The search for a hidden enemy: the followed character, a reserved byte, the object searched
    // round, the corner and the looks left, the outline, the heading, the sub-step and the look's ticks.
    p.RefConPos(objetivoBusqueda);
    p.U8s(1);
    p.RefConPos(objetivoBusqueda2);
    p.I32(esquinaBusqueda);
    p.I32(vueltasBusqueda);
    p.Poligono(poligonoBusqueda);
    p.U32(rumboBusqueda);
    p.I32(subfaseBusqueda);
    p.I32(ticksEsquina);
    // The search where a character was last seen: the snapshot (its character, heading, two words,
    // position), the searched character and the snapshot's identity word.
    p.RefSeg(personajeInstantanea);
    p.F32(instantaneaBuscada.rumbo);
    p.I32(instantaneaBuscada.palabras[0]);
    p.I32(instantaneaBuscada.palabras[1]);
    p.Pos(instantaneaBuscada.pos);
    p.RefSeg(bichoBuscado);
    p.U32(instantaneaBuscada.clave);
    // The knock on a wall: its record (five words, the position, a source never kept), the countdown,
    // the first look done, where he walks to; a reserved byte.
    for (int32_t* v : {&datosGolpePared.primera, &datosGolpePared.codigo, &datosGolpePared.clase}) p.I32(*v);
    p.F32(datosGolpePared.radio2);
    p.I32(datosGolpePared.duracion);
    p.Pos(datosGolpePared.pos);
    p.RefVacia();
    p.I32(ticksGolpePared);
    p.U8(miradaGolpeHecha);
    p.Pos(posDestinoGolpe);
    p.U8s(1);
    p.Texto(nodoInicial);
    for (int32_t* v : {&modoPendiente, &accionPendiente, &instruccionPendiente}) p.I32(*v);
    p.I32s(1);
    p.I32(tipoInvasion);
    p.I32(faseInvasion);
    p.RefSegRef(ventanaAsomado);
    p.RefSegRef(bichoConPruebaVision);
    p.U8s(1);
    p.I32s(1);
    p.I32(numGranadas);
    if (p.Sigue() && !grabar && numGranadas < 0) p.Falla("soldier: grenade count below 0");
    p.I32(armaInicial);
    p.I32(armaAntesDeAtontar);
    // The zone's points.
    p.I32(ticksBusqueda);
    p.U8(puntosDeZona);
    int32_t numPuntos = int32_t(puntosZona.size());
    if (p.Sigue() && !SerializaCuenta(grabar, s, numPuntos, kBytesPosMundo, kMaxPuntosZona))
        p.Falla("soldier: zone point count out of range");
    if (p.Sigue() && !grabar) puntosZona.assign(size_t(numPuntos), PosMundo{});
    for (int32_t i = 0; i < numPuntos && p.Sigue(); i++) p.Pos(puntosZona[size_t(i)]);
    // The sleeper.
    p.RefSeg(cama);
    p.Pos(posRuidoDormilon);
    p.I32(ticksDormilon);
    p.U8s(1);
    // The sighting delay.
    p.ObjBicho(objetivoAvistado);
    p.I32(ticksSinEstimulo);
    p.I32(ticksEsperaVista);
    // Counted targets, carried corpse, script waits.
    p.RefSeg(contadoC), p.RefSeg(contadoB), p.RefSeg(contadoA);
    p.U8(volviendoAPuesto);
    p.U8(cadaverLlevado);
    p.RefSegRef(portadorCadaver);
    p.I32(ticksEsperaScript);
    p.I32(animEsperaScript);
    p.U8(esperaInfinita);
    p.RefSegRef(bichoDisparoScript);
    // The keep-watching look.
    p.I32(ticksSeguirMirando);
    p.ObjBicho(objetivoMirado);
    // Prisoner, second corpse.
    p.RefConPos(preso);
    p.I32(ticksLiberar);
    p.U8(andandoHaciaPreso);
    p.U8(presoMarcado);
    p.RefConPos(cadaver2);

    p.Propio(sentidos, [&](Sentidos& x) { return x.Serializa(grabar, s); });
    p.Propio(gestorMovimiento, [&](GestorMovimiento& x) { return x.Serializa(grabar, s); });
    // The invasion's dead-end byte and route follower (present only while it stands on an edge).
    p.U8(nodoSinSalida);
    uint32_t haySeguidor = grabar && seguidorRuta && seguidorRuta->aristaActual ? 1 : 0;
    p.U32(haySeguidor);
    if (p.Sigue() && !grabar) {
        if (haySeguidor)
            seguidorRuta = std::make_unique<SeguidorRuta>();
        else
            seguidorRuta.reset();
    }
    if (p.Sigue() && haySeguidor) p.Haz(seguidorRuta->Serializa(grabar, s));
    p.U8(forzarAlerta);
    p.U8(liberadoParaScript);
    p.U8(latchAlerta);
    p.I32(ticksRuta);
    // Cutting wire, invasion obstacle.
    p.U8(cortandoAlambrada);
    p.I32(ticksCorte);
    p.RefSegRef(obstaculoInvasion);
    p.I32(ticksEsperaInvasion);
    p.I32(tiempoEsperaGmovFallado);
    p.RefSeg(rutaSeguida);
    p.U8(bajandoArma);
    p.U8(bajandoArmaBusqueda);
    p.Patada(*this);
    // Go-to of the script; the parked route by its name in the mission's route bank.
    p.Pos(posIrA);
    p.I32(posturaIrA);
    p.F32(velocidadIrA);
    p.RefRuta(rutaScript);

    // Route events.
    int32_t n = int32_t(eventosRuta.size());
    if (p.Sigue() && !SerializaCuenta(grabar, s, n, 0, kMaxEventosRuta))
        p.Falla("soldier: route event count out of range");
    uint32_t presente = grabar && n ? 1 : 0;
    p.U32(presente);
    if (p.Sigue() && !grabar) {
        if (presente && int64_t(n) * 4 > s->GetRestante()) p.Falla("soldier: route events cut short");
        if (!presente && n) p.Falla("soldier: route event count without codes");
        if (p.Sigue()) {
            eventosRuta.assign(size_t(n), 0);
            numEventosRuta = n;
        }
    }
    for (int32_t i = 0; i < n && presente && p.Sigue(); i++) p.U32(eventosRuta[size_t(i)]);

    // The decoy's record a second time; a load reads it into the same fields.
    p.Patada(*this);
    // Decoy, kicks.
    p.U8(buscandoSenuelo);
    p.Pos(posSenuelo);
    p.U8(senueloAgotado);
    p.I32(numPatadas);
    // Going to a noise, and to a noise's source.
    p.Pos(posAcudir);
    p.I32(ticksAcudir);
    p.Pos(posAcudirFuente);
    p.I32(ticksAcudirFuente);
    // Script posture, hooking, own routine, watching.
    p.I32(posturaScript);
    p.U32(anguloScript);
    p.U8(andarHastaObjeto);
    p.F32(velocidadEnganche);
    p.I32(posturaEnganche);
    p.I32(tipoPorDefectoPendiente);
    p.I32(tipoPorDefecto);
    p.U8(girarPendiente);
    p.U8(scriptInterrumpido);
    p.U8(seguirScriptEnganche);
    // The watch from a firing post.
    p.U8(vigilanciaSinFin);
    p.I32(ticksVigilancia);
    p.I32(ticksSubfaseVigilancia);
    p.I32(disparosRafaga);
    p.I32(modoInvasionPendiente);
    p.U8(indicadorVisible);
    p.U8(indicadorFijo);
    p.I32(ticksIndicador);
    p.Pos(posMuerte);
    p.U8(vigilandoPosGuardada);
    p.U8s(2);
    p.I32s(1);
    p.Texto(posPredefInicial);
    p.I32(posturaInicial);
    p.U8(cambiandoPostura);
    p.U8s(1);
    p.I32(zonaPerdida);
    p.I32(puntoZona);
    p.U8(apuntarAntes);
    p.U8(cambiandoPosturaGolpe);
    p.I32(tiempoGolpePared);
    p.I32(ticksMirarRuido);
    p.Pos(posMirarRuido);
    p.U8(invasion);
    // Informer and chat.
    p.RefSegRef(informante);
    p.RefConPos(objetivoInforme);
    p.I32(ticksInforme);
    p.U8(charlaTerminada2);
    p.U8(charlaTerminada);
    p.RefConPos(companeroCharla);
    p.U8(andandoHaciaCompanero);
    p.RefConPos(companeroCharla2);
    // The helpers: a count, then each (entity by token); a load appends each one found.
    int32_t numAyudantes = int32_t(ayudantes.size());
    if (p.Sigue() && !SerializaCuenta(grabar, s, numAyudantes, kBytesNombre, kMaxAyudantes))
        p.Falla("soldier: helper count out of range");
    if (!grabar) ayudantes.clear();
    auto ayudante = ayudantes.begin();
    for (int32_t i = 0; i < numAyudantes && p.Sigue(); i++) {
        RefSegura& r = grabar ? *ayudante++ : ayudantes.emplace_back();
        p.RefSegRef(r);
    }
    if (!grabar) ayudantes.remove_if([](const RefSegura& r) { return !r.objetivo; });
    p.Pos(posDesnudo);
    p.I32(numAvisados);
    p.I32(ticksEventoOcioso);
    p.I32(animAccion);
    p.U8(sinVozDeImpacto);
    p.I32(duracionFundido);
    p.I32(ticksFundido);
    // No length, or ticks past it, is no fade (blocks written before the fade travelled hold zeros).
    if (!grabar && (duracionFundido <= 0 || ticksFundido < -1 || ticksFundido > duracionFundido))
        duracionFundido = ticksFundido = -1;
    // The compartment he stays in, where he goes on getting up, the ticks left and asked.
    p.RefSegRef(habitaculo);
    p.Pos(posLevantarse);
    p.I32(ticksHabitaculo);
    p.I32(ticksHabitaculoPedidos);
    p.RefSegRef(habitaculoEntrada);
    // Idle animation: a presence word and its record, then four words.
    uint32_t costumbrista = animCostumbrista ? 1 : 0;
    p.U32(costumbrista);
    if (p.Sigue() && !grabar) {
        animCostumbrista.reset();
        if (costumbrista) animCostumbrista = std::make_unique<AnimCostumbrista>();
    }
    if (costumbrista && animCostumbrista) {
        AnimCostumbrista& a = *animCostumbrista;
        static_assert(sizeof(AnimCostumbrista) == kBytesCostumbrista);
        for (int32_t* w : {&a.ticks, &a.anim, &a.minimo, &a.maximo, &a.haySegunda, &a.anim2, &a.minimo2, &a.maximo2,
                           &a.hayIntro, &a.intro, &a.hayOutro, &a.outro})
            p.I32(*w);
        // The presence bytes travel in the first byte of their word, the padding zeroed.
        for (int32_t* b : {&a.haySegunda, &a.hayIntro, &a.hayOutro}) *b &= 0xff;
    }
    p.I32(ticksCostumbrista);
    p.I32(ticksAnimCostumbrista);
    p.I32(repeticionesCostumbrista);
    p.I32(repeticionesCostumbrista2);

    // The components.
    p.Propio(muerte, [&](Muerte& x) { return x.Serializa(grabar, s); });
    p.Propio(disparador, [&](Disparador& x) { return x.Serializa(grabar, s); });
    p.Propio(vigilador, [&](Vigilador& x) { return x.Serializa(grabar, s); });
    p.Propio(script, [&](InstanciaScript& x) {
        if (!grabar) x.Recrea();
        return SerializaInstanciaScript(x, grabar, s);
    });
    uint32_t hayPaso = 1;
    p.U32(hayPaso);
    if (p.Sigue()) {
        if (hayPaso)
            p.Haz(SerializaPasoScript(pasoScript, grabar, s));
        else
            pasoScript = ResultadoScript();
    }
    p.Propio(reproductorAnim, [&](ReproductorAnim& x) { return x.Serializa(grabar, s); });
    p.Nombre(objetoEnganche);
    if (p.Sigue()) p.Haz(aleatorio.Serializa(grabar, s));
    p.Nombre(nodoPuesto);
    // The invasion step: its kind, the far node, the passage, a free position (not kept), the route.
    p.I32(nodoInvasion.tipo);
    p.Pos(nodoInvasion.posicion);
    p.Ref(nodoInvasion.bicho);
    p.NombreVacio();
    p.Texto(nodoInvasion.nombre);
    if (p.Sigue() && !grabar && (nodoInvasion.tipo < PASO_MAPA_NINGUNO || nodoInvasion.tipo > PASO_MAPA_RUTA))
        p.Falla("soldier: invasion step kind out of range");
    p.Vista(datosVista);
    p.Vista(datosVistaEspecial);

    p.Texto(animacion);
    p.Texto(nombreAnimScript);
    p.U8(opcionAplicada);
    // Pit trap and poison.
    p.I32(tiempoEnTrampaFoso);
    p.I32(faseTrampa);
    p.I32(finTrampa);
    p.U32(mascaraListasTrampa);
    p.I32(ticksTrampa);
    p.RefSeg(trampa);
    p.I32(datosTrampa);
    p.I32(ticksVeneno);
    p.I32(dosisVeneno);
    // Telephone, bottle (its countdown and a reserved word), hits.
    p.RefSegRef(telefono);
    p.Pos(posTrasLlamada);
    p.I32(ticksTelefono);
    p.ObjBicho(botella);
    p.I32(ticksBotella);
    p.I32s(1);
    // The fight with fists and feet.
    p.U32(bitsGolpear);
    p.I32(ticksGolpe);
    p.I32(ticksGolpear);
    p.ObjBicho(objetivoGolpeado);
    p.Cacheado(datosAtaque2, objetivoGolpeado.GetBicho());
    p.F32(distGolpeJaimito2);
    p.I32(ticksEntreGolpesJaimito);
    // Alarm.
    p.Pos(posAlerta);
    p.I32s(1);
    p.Pos(posAlarma);
    p.I32(ticksAlarma);
    p.I32(ticksGritoAlarma);
    p.ObjBicho(objetivoAlarma);
    p.I32(ticksModo17);
    p.I32(ticksModo18);
    p.Pos(puntoInteres);
    p.U8(hayPuntoInteres);
    p.U8(vistaEspecialTemporal);
    p.I32(ticksVistaEspecial);
    p.I32(ticksSinImpacto);
    p.RefSeg(bichoCaido);
    p.RefSeg(apuntadoPorBicho);
    p.I32(ticksEspera);
    p.Texto(tooltip);
    p.I32(armaLarga);
    p.I32(armaCorta);

    if (!p.Cierra()) {
        if (!grabar) {
            LiberaComponentes();
            activo = 0;
        }
        return 1;
    }
    if (!grabar) {
        if (gestorMovimiento) gestorMovimiento->SetDisparador(disparador.get());
        if (vigilador) vigilador->SetGestorMovimiento(gestorMovimiento.get());
        if (muerte) muerte->SetGestorMovimiento(gestorMovimiento.get());
        DatosArma::FindPorNombre(datosArma, animacion);
        datosTipo.palabras[0] = int32_t(estado.bitsEstado);
        datosTipo.palabras[1] = estado.armaActual;
    }
    return 0;
}
