// The demo mission's world end to end: read from the installed demo with its base file, run for
// a thousand ticks headless and emptied.
#include "comun/JuegoInstalado.h"
#include "comun/MundoPuerto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporEscala.h"
#include "Juego/Comportamientos/ComporEscondite.h"
#include "Juego/Comportamientos/ComporHerramientas.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mision/LimitesInventario.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/ListaZonasMapa.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/Volumenes/Poligono.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

TEST_F(MundoPuerto, PuertoCargaCorreMilTicksYSeVacia) {
    ASSERT_EQ(mundo.GetNumEscenarios(), 3);
    EXPECT_EQ(mundo.FindIndiceEscenario("PUERTO2"), 1);
    EXPECT_EQ(mundo.FindIndiceEscenario("PUERTO3"), 2);
    EXPECT_EQ(mundo.tablaSectores->GetNumSectores(), 3);
    // Twenty on the quay, sixteen in the warehouse, the soldier's rifle and uniform, the squad
    // member's knife and mine detector, the five of the patrol on the platform with their weapons and uniforms, the
    // yard's jeep and tank, the barracks yard's three soldiers with their rifles and uniforms, its grenadier with his
    // grenades, weapon and uniform, and the harbour's four boats, the quay's lift, bench and crate seat, the harbour
    // radio, the two telephones, the alarm beacon, the quay's gun, the dog food and pills, and the
    // scripted plane and the quay's helm, the yard's barrel and crate, and the yard's harbour worker; the yard's
    // soldiers at ease (SOLDADO4, SOLDADO5 and the sleeper DORMILON1, each with rifle and uniform), the packet
    // of tobacco and the bed, the yard's sniper with his sniper's rifle, pistol and uniform, and the
    // yard's stack of crates to hide in, the invader of the pen beyond the yard with his rifle and uniform and the
    // pen's barbed wire. The loft ladder's two accesses and the warehouse window's clone, made as the map is made
    // ready, are in as soon as the load ends. ESPIA, COMANDO's first-aid kit and the hut's door PU_CASETA.
    EXPECT_EQ(mundo.bichos.miembros.GetNumElementos(), 113);
    // The loft ladder: 120 up the store's west wall, its edge pair closed, an access at each end.
    Bicho* altillo = mundo.FindBicho("ES_ALTILLO");
    ASSERT_NE(altillo, nullptr);
    EXPECT_EQ(altillo->tipo, uint32_t(TPB_ESCALA));
    const auto* escala = dynamic_cast<const ComporEscala*>(altillo->GetComportamiento());
    ASSERT_NE(escala, nullptr);
    ASSERT_NE(escala->registro.aristaAbajo, nullptr);
    EXPECT_TRUE(escala->registro.aristaAbajo->flags & AristaPoligono::kPuertaCerrada);
    EXPECT_NEAR(escala->registro.altura, 120, 1e-3);
    mundo.AplicaColas();
    for (const char* acceso : {"EU_ES_ALTILLO", "ED_ES_ALTILLO"}) {
        const Bicho* a = mundo.FindBicho(acceso);
        ASSERT_NE(a, nullptr) << acceso;
        EXPECT_EQ(a->tipo, uint32_t(TPB_ACCESOESCALA));
    }
    // The lift stands at its quay stop; the bench and the crate seat are seats, the crate for one.
    Bicho* ascensor = mundo.FindBicho("ASCENSOR1");
    Bicho* banco = mundo.FindBicho("BANCO1");
    Bicho* caja = mundo.FindBicho("ASIENTO_ESCONDITE1");
    ASSERT_TRUE(ascensor && banco && caja && caja->datosTipo);
    EXPECT_EQ(ascensor->tipo, uint32_t(TPB_ASCENSOR));
    EXPECT_FLOAT_EQ(ascensor->pos[2], 0);
    EXPECT_EQ(banco->tipo, uint32_t(TPB_ASIENTO));
    EXPECT_EQ(caja->tipo, uint32_t(TPB_ASIENTOESCONDITE));
    EXPECT_EQ(static_cast<const DatosEscondite*>(caja->datosTipo)->capacidad, 1);
    // The quay's foxhole for two and the office's cupboard with its help text.
    Bicho* fosa = mundo.FindBicho("FOSA_MUELLE");
    Bicho* armario = mundo.FindBicho("ARMARIO_OFICINA");
    ASSERT_TRUE(fosa && armario && fosa->datosTipo);
    EXPECT_EQ(fosa->tipo, 65u);
    EXPECT_EQ(static_cast<const DatosEscondite*>(fosa->datosTipo)->capacidad, 2);
    EXPECT_EQ(armario->tipo, 95u);
    EXPECT_EQ(armario->codigoAyuda, 0x41524D41u); // "ARMA"
    Bicho* comando = mundo.FindBicho("COMANDO");
    Bicho* cuchillo = mundo.FindBicho("CUCHILLO_COMANDO");
    ASSERT_TRUE(comando && cuchillo);
    EXPECT_EQ(cuchillo->tipo, uint32_t(TPB_CUCHILLO));
    EXPECT_EQ(cuchillo->contenedor, comando);
    EXPECT_TRUE(comando->HasContenidoTipo(TPB_CUCHILLO));
    // His detector reaches 150 units, squared, as the sweep reads it.
    Bicho* detector = mundo.FindBicho("DETECTOR_COMANDO");
    ASSERT_TRUE(detector && detector->datosTipo);
    EXPECT_EQ(detector->tipo, ComporDetector::kTipo);
    EXPECT_EQ(detector->contenedor, comando);
    EXPECT_FLOAT_EQ(std::bit_cast<float>(detector->datosTipo->palabras[0]), 22500.0f);
    Bicho* soldado = mundo.FindBicho("SOLDADO1");
    Bicho* rifle = mundo.FindBicho("A_SOLDADO1");
    Bicho* uniforme = mundo.FindBicho("U_SOLDADO1");
    ASSERT_TRUE(soldado && rifle && uniforme);
    EXPECT_EQ(rifle->tipo, uint32_t(TPB_RIFLE));
    EXPECT_EQ(uniforme->tipo, uint32_t(TPB_TRAJEGENERICO));
    EXPECT_TRUE(soldado->HasContenidoTipo(TPB_RIFLE));
    EXPECT_TRUE(soldado->HasContenidoTipo(TPB_TRAJEGENERICO));
    // The warehouse's stack of three uniforms, one entry each, within the stack limit.
    Bicho* pila = mundo.FindBicho("UNIFORMES_ALMACEN");
    ASSERT_TRUE(pila && pila->datosTipo);
    EXPECT_EQ(pila->tipo, uint32_t(TPB_TRAJEGENERICO));
    EXPECT_EQ(pila->datosTipo->palabras[0], 4);
    EXPECT_EQ(pila->datosTipo->palabras[6], 3);
    EXPECT_EQ(pila->datosTipo->palabras[9 + 2], pila->datosTipo->palabras[9]);
    EXPECT_EQ(pila->datosTipo->palabras[9 + 3], 38);
    // EJEC: three, the patrol, the jeep and tank, the barracks yard's three soldiers and grenadier, the four boats, the
    // lift, the harbour radio, the two telephones, the quay's gun, the scripted plane, the yard's harbour worker, the
    // quay lamp's switch and the ramp's gate and its lever, the store's garage door, the yard's three soldiers at ease
    // and its sniper, the pen's invader, ESPIA, and the lures, which fall only when updated: the two packs of
    // cigarettes and the dog food.
    EXPECT_EQ(mundo.categorias[6].miembros.GetNumElementos(), 38);
    EXPECT_EQ(mundo.anguloInteresantes, 357913941u); // half of 60 degrees
    ASSERT_NE(mundo.mision, nullptr);
    EXPECT_EQ(mundo.mision->GetZonas()->FindZona("muelle"), 0);
    // The warehouse: two walls joined at their corner into one group, the first with its openings.
    DescFachada* f1 = mundo.FindDescFachada(1);
    DescFachada* f2 = mundo.FindDescFachada(2);
    ASSERT_TRUE(f1 && f2);
    EXPECT_EQ(f1->GetMapa()->GetNumAberturas(), 2);
    // Its window and door entities stand in its openings, and the window knows its facade.
    Bicho* ventana = mundo.FindBicho("VE_FACHADA_01");
    Bicho* puerta = mundo.FindBicho("PU_FACHADA_01");
    ASSERT_TRUE(ventana && puerta);
    int32_t conVentana = 0, conPuerta = 0;
    for (int32_t i = 0; i < f1->GetMapa()->GetNumAberturas(); i++) {
        const AberturaFachada& a = f1->GetMapa()->GetAbertura(i);
        conVentana += a.bichos.Contiene(ventana) ? 1 : 0;
        conPuerta += a.bichos.Contiene(puerta) ? 1 : 0;
    }
    EXPECT_EQ(conVentana, 1);
    EXPECT_EQ(conPuerta, 1);
    auto* cv = dynamic_cast<ComporVentana*>(ventana->GetComportamiento());
    ASSERT_NE(cv, nullptr);
    EXPECT_EQ(cv->GetFachada(), f1);
    EXPECT_EQ(f2->GetNumPuntos(), 5);
    EXPECT_EQ(f2->GetGrupo(), f1->GetGrupo());
    EXPECT_EQ(f1->GetConexionDer(0)->gemela, f2->GetConexionIzq(0));
    EXPECT_EQ(f1->GetConexionDer(0)->anguloEsquina, 0x40000000u);
    const EstadisticasMision& puntos = *mundo.mision->GetEstadisticas();
    EXPECT_EQ(puntos.numEscenarios, 3);
    EXPECT_EQ(puntos.limitesTiempo[1], 45000u);
    EXPECT_EQ(puntos.limitesInvalidos, 0);
    EXPECT_EQ(puntos.contexto.pesos[7], 10);
    for (int i = 0; i < 1000; i++) mundo.Actualiza();
    EXPECT_EQ(puntos.ticks, 1000u);
    EXPECT_NE(mundo.FindBicho("COMANDO"), nullptr);
    mundo.Vacia();
    EXPECT_FALSE(mundo.IsCargado());
    EXPECT_EQ(mundo.bichos.miembros.GetNumElementos(), 0);
    EXPECT_EQ(mundo.gestorEscenarios, nullptr);
}

TEST(MundoDemo, LaPantallaDeJuegoCargaPuerto) {
    // The load keeps the demo's inventory limits; later tests read their own parameters.
    struct OlvidaLimites {
        ~OlvidaLimites() { OlvidaLimitesInventario(); }
    } olvida;
    JuegoInstalado juego;
    ASSERT_TRUE(juego.Ok());
    SupraInterfaz s;
    ASSERT_EQ(s.LoadMision("PUERTO", "PUERTO"), 0);
    ASSERT_NE(g_Mundo, nullptr);
    EXPECT_TRUE(g_Mundo->IsCargado());
    EXPECT_EQ(g_Mundo->GetNumEscenarios(), 3);
    for (int i = 0; i < 10; i++) s.Update(1);
    EXPECT_NE(g_Mundo->FindBicho("SOLDADO1"), nullptr);
}

// The far bank's street lamp takes only its small base out of the walkable floor: the rest of the
// bank, beside and around it, stays walkable.
TEST_F(MundoPuerto, LaFarolaDeLaOrillaSoloCierraSuBase) {
    Sector* s = mundo.GetSector(0);
    ASSERT_NE(s, nullptr);
    const struct {
        float x, y;
        bool transitable;
    } casos[] = {{100, 430, true}, {20, 455, true},   {190, 410, true}, {180, 420, true},
                 {180, 450, true}, {180, 440, false}, {178, 438, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y));
        PoligonoSuelo* p = s->FindPoligonoZ(c.x, c.y, 0);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->IsTransitable(), c.transitable);
    }
}

// The yard's grenadier loads with his two grenades to throw and his grenade pack, and is marked a grenadier.
TEST_F(MundoPuerto, ElGranaderoLlevaDosGranadas) {
    Bicho* g = mundo.FindBicho("GRANADERO1");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->escenario, mundo.FindIndiceEscenario("PUERTO3"));
    auto* c = dynamic_cast<ComporAlemanScript*>(g->GetComportamiento());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->numGranadas, 2);
    EXPECT_NE(g->flagsEstado & 0x1000000u, 0u);
    Bicho* granadas = mundo.FindBicho("GRANADAS_GRANADERO1");
    ASSERT_NE(granadas, nullptr);
    // His grenades never run out, and his weapon finds them by their type.
    EXPECT_EQ(granadas->tipo, 92u);
    ASSERT_NE(granadas->datosTipo, nullptr);
    EXPECT_EQ(granadas->datosTipo->palabras[1], 32000);
    EXPECT_TRUE(g->HasContenidoTipo(92));
    // A soldier without grenades is not marked.
    Bicho* s = mundo.FindBicho("SOLDADO3");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->flagsEstado & 0x1000000u, 0u);
}

// The yard's stack of crates is a hiding place whose collision volume is a vertex outline (the
// corners a soldier searching round it looks from), and the grenadier wears his own figure.
TEST_F(MundoPuerto, ElPatioTieneUnEsconditeDeContornoYElGranaderoSuFigura) {
    Bicho* cajas = mundo.FindBicho("CAJAS_PATIO");
    ASSERT_NE(cajas, nullptr);
    EXPECT_EQ(cajas->escenario, mundo.FindIndiceEscenario("PUERTO3"));
    EXPECT_NE(dynamic_cast<ComporEscondite*>(cajas->GetComportamiento()), nullptr);
    ASSERT_NE(cajas->volumen, nullptr);
    ASSERT_EQ(cajas->volumen->GetTipo(), VolColision::kPoligono);
    EXPECT_EQ(static_cast<Poligono*>(cajas->volumen)->contorno.GetNumVertices(), 4);
    Bicho* g = mundo.FindBicho("GRANADERO1");
    ASSERT_NE(g, nullptr);
    EXPECT_NE(g->animador, nullptr);
}

// The yard's soldiers as the calm run needs them: SOLDADO3 may leave his post at the gate (he runs
// to free a comrade), the sniper keeps his with his rifle and long view, and the packet before
// SOLDADO5 holds 20 cigarettes in one packet.
TEST_F(MundoPuerto, LosSoldadosDelPatioYElPaqueteDeTabaco) {
    const int32_t patio = mundo.FindIndiceEscenario("PUERTO3");
    auto soldado = [&](const char* token) -> ComporAlemanScript* {
        Bicho* b = mundo.FindBicho(token);
        if (!b) return nullptr;
        EXPECT_EQ(b->escenario, patio) << token;
        return dynamic_cast<ComporAlemanScript*>(b->GetComportamiento());
    };
    ComporAlemanScript* guardia = soldado("SOLDADO3");
    ASSERT_NE(guardia, nullptr);
    EXPECT_TRUE(guardia->PuedeSalirDelSitio());
    ComporAlemanScript* francotirador = soldado("FRANCOTIRADOR1");
    ASSERT_NE(francotirador, nullptr);
    EXPECT_EQ(francotirador->rol, ComporAlemanScript::ROL_FRANCOTIRADOR);
    EXPECT_FALSE(francotirador->PuedeSalirDelSitio());
    EXPECT_EQ(francotirador->armaLarga, 8) << "the sniper's rifle";
    EXPECT_NE(francotirador->GetBicho()->flagsEstado & 0x10000u, 0u) << "marked a sniper";
    Bicho* tabaco = mundo.FindBicho("TABACO_PATIO");
    ASSERT_NE(tabaco, nullptr);
    ASSERT_NE(tabaco->datosTipo, nullptr);
    EXPECT_EQ(tabaco->datosTipo->palabras[0], 20);
    EXPECT_EQ(tabaco->datosTipo->palabras[1], 1);
}

// The yard is of scenario kind 1 ("3D"): all four of its search points count, even for the sniper
// in its far corner, to whom the near-west corner lies more than 400 units away.
TEST_F(MundoPuerto, ElPatioEsDeTipoUnoYCuentaTodosSusPuntos) {
    const Escenario* patio = mundo.GetEscenario(mundo.FindIndiceEscenario("PUERTO3"));
    ASSERT_NE(patio, nullptr);
    EXPECT_EQ(patio->tipo, Escenario::TIPO_3D);
    ASSERT_EQ(patio->puntosInteresantes.size(), 4u);
    for (const PosMundo& p : patio->puntosInteresantes) EXPECT_NE(p.poligono, nullptr) << p.x << "," << p.y;
    Bicho* francotirador = mundo.FindBicho("FRANCOTIRADOR1");
    ASSERT_NE(francotirador, nullptr);
    std::vector<PosMundo> lista;
    ASSERT_TRUE(ComporAlemanScript::ListaPuntosZona(*francotirador, lista));
    ASSERT_GE(lista.size(), 4u);
    EXPECT_EQ(lista[0].x, 100.0f);
    EXPECT_EQ(lista[0].y, 60.0f);
}
