// The enemy soldier's saved block: a soldier with his components comes back whole, a damaged or cut
// block fails cleanly, and an inactive soldier saves one byte.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/Referenciable.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Rutas/Ruta.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/ObjetosMundo/BancoPosiciones.h"
#include "Juego/ObjetosMundo/GestorNombres.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/ParametrosPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using CAS = ComporAlemanScript;

class GrabacionSoldado : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        ASSERT_TRUE(parametros.Escribe("( TIEMPO_PARA_LA_CALMA INT 500 )"));
        g_Mundo = &mundo;
        RegistraBichos(mundo, {&b});
    }
    void TearDown() override {
        s.Detach();
        VaciaBichos(mundo);
        g_Mundo = nullptr;
        PruebaNodosMsb::TearDown();
    }
    void Prepara(const char* texto) {
        NodoMsb* n = Nodo(texto);
        ASSERT_NE(n, nullptr);
        ASSERT_EQ(s.LoadDescripcion(n), 0);
        ASSERT_EQ(s.Attach(&b), 0);
    }
    static std::vector<uint8_t> Graba(CAS& c) {
        StreamGrabacionEscritura w(256, 256);
        EXPECT_EQ(c.Serializa(1, &w), 0);
        return BytesEscritos(w);
    }
    // Loads into the soldier; a failed load must leave him inactive and without components.
    static int Carga(CAS& c, const std::vector<uint8_t>& bytes, std::string* error = nullptr) {
        auto l = Lector(bytes);
        const int r = c.Serializa(0, l.get());
        if (r) {
            EXPECT_TRUE(l->HayError());
            if (error) *error = l->GetError();
            EXPECT_FALSE(c.IsActivo());
            EXPECT_EQ(c.GetSentidos(), nullptr);
            EXPECT_EQ(c.GetGestorMovimiento(), nullptr);
            EXPECT_EQ(c.GetDisparador(), nullptr);
            EXPECT_EQ(c.GetVigilador(), nullptr);
            EXPECT_EQ(c.GetMuerte(), nullptr);
            EXPECT_EQ(c.GetReproductorAnim(), nullptr);
        }
        return r;
    }
    // Where the first route-event code lies: its count sits eight bytes before it.
    static size_t PosCodigo(const std::vector<uint8_t>& bytes, uint32_t codigo) {
        for (size_t i = 8; i + 4 <= bytes.size(); i++) {
            uint32_t v;
            std::memcpy(&v, bytes.data() + i, 4);
            if (v == codigo) return i;
        }
        return 0;
    }
    static void PonInt(std::vector<uint8_t>& bytes, size_t pos, int32_t v) { std::memcpy(bytes.data() + pos, &v, 4); }

    ParametrosPrueba parametros;
    Mundo mundo;
    Bicho b{"SOLDADO3"};
    CAS s;
};

const char* const kDescripcion = "[ .ANIMACION \"ALECABO.ANI\" .EVENTOS_RUTA ( \"GUA3\" \"AB\" ) .TOOLTIP \"SOLD\" "
                                 ".SOY_FRANCOTIRADOR 1 .TENGO_LINTERNA 1 ]";

TEST_F(GrabacionSoldado, VuelveEnteroYGrabaLosMismosBytes) {
    Prepara(kDescripcion);
    s.Update();
    s.Update();
    ASSERT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    s.ticksEspera = 17;
    s.posMuerte = PosMundo{1, 2, 3, nullptr};
    // A lookout's gunner and cannon zone as his role setup finds them.
    RefSegura::Set(&s.artillero, &b);
    s.indiceZonaCanon = 2;
    const std::vector<uint8_t> a = Graba(s);
    ASSERT_GT(a.size(), 8u);
    EXPECT_EQ(std::string(a.end() - 4, a.end()), "ALES");

    CAS c;
    ASSERT_EQ(Carga(c, a), 0);
    EXPECT_TRUE(c.IsActivo());
    EXPECT_EQ(c.GetBicho(), &b);
    EXPECT_EQ(c.modo, CAS::MSA_POR_DEFECTO);
    EXPECT_EQ(c.rol, CAS::ROL_FRANCOTIRADOR);
    EXPECT_EQ(c.flags, s.flags);
    EXPECT_EQ(c.tengoLinterna, 1);
    // The flashlight's sway goes on from where it was.
    EXPECT_GT(s.faseLinterna, 0.0f);
    EXPECT_EQ(c.faseLinterna, s.faseLinterna);
    EXPECT_EQ(GetObjetivo<Bicho>(c.artillero), &b);
    EXPECT_EQ(c.indiceZonaCanon, 2);
    EXPECT_EQ(c.ticksCalma, 500);
    EXPECT_EQ(c.ticksEspera, 17);
    EXPECT_EQ(c.posMuerte.z, 3.0f);
    EXPECT_STREQ(c.animacion, "ALECABO.ANI");
    EXPECT_STREQ(c.tooltip, "SOLD");
    EXPECT_EQ(c.eventosRuta, (std::vector<uint32_t>{0x47554133u, 0x41422020u}));
    EXPECT_EQ(c.numEventosRuta, 2);
    // The model's table row comes back from the model's name.
    EXPECT_EQ(c.datosArma.arma, s.datosArma.arma);
    EXPECT_EQ(c.datosArma.uniforme, s.datosArma.uniforme);
    ASSERT_NE(c.GetSentidos(), nullptr);
    ASSERT_NE(c.GetGestorMovimiento(), nullptr);
    ASSERT_NE(c.GetDisparador(), nullptr);
    ASSERT_NE(c.GetVigilador(), nullptr);
    ASSERT_NE(c.GetMuerte(), nullptr);
    ASSERT_NE(c.GetReproductorAnim(), nullptr);
    ASSERT_NE(c.datosVista, nullptr);
    ASSERT_NE(c.datosVistaEspecial, nullptr);
    EXPECT_EQ(c.datosVistaEspecial->longNormal, s.datosVistaEspecial->longNormal);
    EXPECT_EQ(c.aleatorio.GetSemilla(), s.aleatorio.GetSemilla());
    EXPECT_EQ(Graba(c), a);
    c.Detach();
}

TEST_F(GrabacionSoldado, SinEventosDeRutaNiSentidosNoGrabaNadaDeEllos) {
    Prepara("[ ]");
    s.GetSentidos()->Release();
    s.sentidos.reset();
    const std::vector<uint8_t> a = Graba(s);
    CAS c;
    ASSERT_EQ(Carga(c, a), 0);
    EXPECT_TRUE(c.eventosRuta.empty());
    EXPECT_EQ(c.numEventosRuta, 0);
    EXPECT_EQ(c.GetSentidos(), nullptr);
    EXPECT_NE(c.GetGestorMovimiento(), nullptr);
    EXPECT_EQ(Graba(c), a);
    c.Detach();
}

TEST_F(GrabacionSoldado, UnSoldadoInactivoGrabaUnByte) {
    CAS inactivo;
    EXPECT_EQ(Graba(inactivo), std::vector<uint8_t>{0});
    // A loaded inactive block clears whatever the soldier held.
    Prepara("[ ]");
    ASSERT_EQ(Carga(s, {0}), 0);
    EXPECT_FALSE(s.IsActivo());
    EXPECT_EQ(s.GetDisparador(), nullptr);
    EXPECT_EQ(s.modo, 0);
}

TEST_F(GrabacionSoldado, UnBloqueDanadoFallaLimpio) {
    Prepara(kDescripcion);
    s.Update();
    const std::vector<uint8_t> a = Graba(s);
    const size_t codigo = PosCodigo(a, 0x47554133u);
    ASSERT_GT(codigo, 0u);
    struct Caso {
        const char* nombre;
        size_t pos;
        int32_t valor;
    };
    const Caso casos[] = {
        {"route events over 64", codigo - 8, 65},
        {"negative route events", codigo - 8, -1},
        {"route events without codes", codigo - 4, 0},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        std::vector<uint8_t> d = a;
        PonInt(d, k.pos, k.valor);
        CAS c;
        std::string error;
        EXPECT_EQ(Carga(c, d, &error), 1);
        EXPECT_NE(error.find("route event"), std::string::npos) << error;
    }
}

TEST_F(GrabacionSoldado, UnBloqueCortadoNuncaCarga) {
    Prepara(kDescripcion);
    s.Update();
    const std::vector<uint8_t> a = Graba(s);
    for (size_t n = 1; n < a.size(); n++) {
        CAS c;
        ASSERT_EQ(Carga(c, std::vector<uint8_t>(a.begin(), a.begin() + long(n))), 1) << "cut at " << n;
    }
}

TEST_F(GrabacionSoldado, UnaMiradaYUnaVueltaAlPuestoVuelvenEnteras) {
    Bicho otro{"PRESA"};
    otro.pos[0] = 60.0f;
    RegistraBichos(mundo, {&otro});
    Prepara(kDescripcion);
    s.Update();
    // Aiming at a creature, with a walk back to his post and a look at another parked.
    s.EntraAccion(2, 21);
    s.objetivoMirada.SetBicho(&otro);
    s.volviendoAPuesto = 1;
    s.continuarScriptTrasMirar = 1;
    s.miradaSinBicho = 1;
    RefSegura::Set(&s.bichoMirada, &otro);
    s.posAlerta = PosMundo{4, 5, 6, nullptr};
    const std::vector<uint8_t> a = Graba(s);

    CAS c;
    ASSERT_EQ(Carga(c, a), 0);
    EXPECT_EQ(c.accion, 2);
    EXPECT_EQ(c.fase, 21);
    EXPECT_EQ(c.volviendoAPuesto, 1);
    EXPECT_EQ(c.objetivoMirada.GetBicho(), &otro);
    EXPECT_FLOAT_EQ(c.objetivoMirada.posicion.x, 60.0f);
    EXPECT_EQ(c.continuarScriptTrasMirar, 1);
    EXPECT_EQ(c.miradaSinBicho, 1);
    EXPECT_EQ(GetObjetivo<Bicho>(c.bichoMirada), &otro);
    EXPECT_EQ(c.posAlerta.y, 5.0f);
    EXPECT_EQ(Graba(c), a);
    c.Detach();
    // A name that finds no creature refuses the block, naming the token.
    s.Detach();
    QuitaBicho(mundo, &otro);
    CAS sinOtro;
    std::string error;
    ASSERT_EQ(Carga(sinOtro, a, &error), 1);
    EXPECT_NE(error.find("PRESA"), std::string::npos) << error;
}

// The tags must be the ones written, a 32-byte text must end inside its field, and the lists
// the block sizes are bounded; each damage fails the load cleanly.
TEST_F(GrabacionSoldado, EtiquetasTextosYListasSeComprueban) {
    Prepara(kDescripcion);
    s.Update();
    const std::vector<uint8_t> a = Graba(s);
    // The opening tag follows the active byte and the owner's name (length word and text).
    const size_t abre = 1 + 4 + std::strlen("SOLDADO3") + 1;
    ASSERT_EQ(std::string(a.begin() + long(abre), a.begin() + long(abre) + 4), "ALES");
    // From the end: tag, the two weapon words, the 32-byte tooltip.
    const size_t tooltip = a.size() - 4 - 8 - 32;
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(a.data() + tooltip)), "SOLD");
    for (size_t i = tooltip + 4; i < tooltip + 32; i++) ASSERT_EQ(a[i], 0) << "bytes after the terminator are zero";
    struct Caso {
        const char* nombre;
        size_t pos;
        const char* bytes;
        const char* error;
    };
    const Caso casos[] = {
        {"opening tag", abre, "XLES", "ALES"},
        {"closing tag", a.size() - 4, "ALEX", "ALES"},
        {"tooltip without terminator", tooltip + 4, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01", "32 bytes"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        std::vector<uint8_t> d = a;
        std::memcpy(d.data() + k.pos, k.bytes, std::strlen(k.bytes));
        CAS c;
        std::string error;
        EXPECT_EQ(Carga(c, d, &error), 1);
        EXPECT_NE(error.find(k.error), std::string::npos) << error;
    }
}

TEST_F(GrabacionSoldado, LaDistraccionElPuestoYElFocoVuelvenEnteros) {
    Bicho objeto{"MUNECO"}, foco{"FOCO3"};
    objeto.pos[0] = 70.0f;
    RegistraBichos(mundo, {&objeto, &foco});
    GestorNombres nombres;
    // The world's name list holds the position bank's transfers.
    Transfer puesto;
    puesto.SetNombre("PUESTO3");
    nombres.Add(&puesto);
    mundo.gestorNombres = &nombres;
    ASSERT_NE(mundo.CreaLuz("FOCO3", 0), nullptr);
    Prepara("[ .POS_PREDEF_INICIAL \"PUESTO3\" .TOKEN_FOCO_ASOCIADO \"FOCO3\" ]");
    s.Update();
    ASSERT_EQ(s.nodoPuesto, &puesto);
    ASSERT_EQ(s.tieneFocoAsociado, 1);
    // Distracted, walking to where the object was moved.
    s.EntraAccion(3, 0);
    s.objetoDistraccion.SetBicho(&objeto);
    s.posDistraccion = PosMundo{7, 8, 9, nullptr};
    s.ordenDistraccion = 2, s.faseDistraccion = 1, s.ticksDistraccion = 42, s.distraccionAtendida = 1;
    const std::vector<uint8_t> a = Graba(s);

    CAS c;
    ASSERT_EQ(Carga(c, a), 0);
    EXPECT_EQ(c.accion, 3);
    EXPECT_EQ(c.objetoDistraccion.GetBicho(), &objeto);
    EXPECT_FLOAT_EQ(c.objetoDistraccion.posicion.x, 70.0f);
    EXPECT_EQ(c.posDistraccion.z, 9.0f);
    EXPECT_EQ(c.ordenDistraccion, 2);
    EXPECT_EQ(c.faseDistraccion, 1);
    EXPECT_EQ(c.ticksDistraccion, 42);
    EXPECT_EQ(c.distraccionAtendida, 1);
    EXPECT_EQ(c.nodoPuesto, &puesto);
    EXPECT_EQ(GetObjetivo<Bicho>(c.focoAsociado), &foco);
    EXPECT_EQ(c.luzFocoAsociado, mundo.FindLuz("FOCO3"));
    EXPECT_EQ(Graba(c), a);
    c.Detach();
    s.Detach();
    mundo.BorraLuces();
    mundo.gestorNombres = nullptr;
}

TEST_F(GrabacionSoldado, UnAtaqueEnCursoYUnaAlarmaVuelvenEnteros) {
    Bicho enemigo{"ENEMIGO1"};
    enemigo.pos[0] = 90.0f;
    RegistraBichos(mundo, {&enemigo});
    Prepara("[ ]");
    s.Update();
    // Warning the enemy with the weapon going up; counted on it as aimed at and pursued.
    s.EntraAccion(1, 7);
    s.objetivoAtaque.SetBicho(&enemigo);
    s.datosAtaque.Update(s.objetivoAtaque);
    s.datosAtaque.posicion[0] = 90.0f;
    s.datosAtaque.posicionAnterior[1] = 3.0f;
    s.ticksSinVer = 6, s.ticksAviso = 9, s.cuentaGiro = 77, s.apuntarAntes = 1, s.cambiandoPostura = 1;
    // A lost zone searched before, kept with its next point.
    s.zonaPerdida = 2, s.puntoZona = 5;
    RefSegura::Set(&s.contadoB, &enemigo);
    RefSegura::Set(&s.contadoC, &enemigo);
    // An alarm shouted before, kept with it.
    s.posAlarma = PosMundo{1.0f, 2.0f, 3.0f, nullptr};
    s.ticksAlarma = 120, s.ticksGritoAlarma = 55;
    s.objetivoAlarma.SetBicho(&enemigo);
    const std::vector<uint8_t> a = Graba(s);

    CAS c;
    ASSERT_EQ(Carga(c, a), 0);
    EXPECT_EQ(c.accion, 1);
    EXPECT_EQ(c.fase, 7);
    EXPECT_EQ(c.objetivoAtaque.GetBicho(), &enemigo);
    EXPECT_FLOAT_EQ(c.objetivoAtaque.posicion.x, 90.0f);
    EXPECT_EQ(c.datosAtaque.objetivo, &enemigo);
    EXPECT_FLOAT_EQ(c.datosAtaque.posicion[0], 90.0f);
    EXPECT_FLOAT_EQ(c.datosAtaque.posicionAnterior[1], 3.0f);
    EXPECT_EQ(c.ticksSinVer, 6);
    EXPECT_EQ(c.ticksAviso, 9);
    EXPECT_EQ(c.cuentaGiro, 77);
    EXPECT_EQ(c.apuntarAntes, 1);
    EXPECT_EQ(c.cambiandoPostura, 1);
    EXPECT_EQ(c.zonaPerdida, 2);
    EXPECT_EQ(c.puntoZona, 5);
    EXPECT_EQ(GetObjetivo<Bicho>(c.contadoA), nullptr);
    EXPECT_EQ(GetObjetivo<Bicho>(c.contadoB), &enemigo);
    EXPECT_EQ(GetObjetivo<Bicho>(c.contadoC), &enemigo);
    EXPECT_FLOAT_EQ(c.posAlarma.z, 3.0f);
    EXPECT_EQ(c.ticksAlarma, 120);
    EXPECT_EQ(c.ticksGritoAlarma, 55);
    EXPECT_EQ(c.objetivoAlarma.GetBicho(), &enemigo);
    EXPECT_EQ(Graba(c), a);

    // A cached entity that is no longer the enemy is not written.
    Bicho otro{"OTRO1"};
    c.datosAtaque.objetivo = &otro;
    CAS d;
    ASSERT_EQ(Carga(d, Graba(c)), 0);
    EXPECT_EQ(d.datosAtaque.objetivo, nullptr);
    for (CAS* x : {&c, &d, &s}) {
        RefSegura::Reset(&x->contadoB);
        RefSegura::Reset(&x->contadoC);
        x->Detach();
    }
}

TEST_F(GrabacionSoldado, UnaPeleaAGolpesVuelveEntera) {
    Bicho enemigo{"ENEMIGO1"};
    enemigo.pos[0] = 40.0f;
    RegistraBichos(mundo, {&enemigo});
    Prepara("[ ]");
    s.Update();
    s.EntraAccion(37, 129);
    s.objetivoGolpeado.SetBicho(&enemigo);
    s.objetivoGolpeado.posicion.y = 7.0f;
    s.datosAtaque2.Update(s.objetivoGolpeado);
    s.datosAtaque2.posicion[0] = 41.0f;
    s.datosAtaque2.posicionAnterior[2] = 2.0f;
    s.bitsGolpear = 0x1000003u, s.ticksGolpe = 4, s.ticksGolpear = 61;
    const std::vector<uint8_t> a = Graba(s);

    CAS c;
    ASSERT_EQ(Carga(c, a), 0);
    EXPECT_EQ(c.accion, 37);
    EXPECT_EQ(c.objetivoGolpeado.GetBicho(), &enemigo);
    EXPECT_FLOAT_EQ(c.objetivoGolpeado.posicion.y, 7.0f);
    EXPECT_EQ(c.datosAtaque2.objetivo, &enemigo);
    EXPECT_FLOAT_EQ(c.datosAtaque2.posicion[0], 41.0f);
    EXPECT_FLOAT_EQ(c.datosAtaque2.posicionAnterior[2], 2.0f);
    EXPECT_EQ(c.bitsGolpear, 0x1000003u);
    EXPECT_EQ(c.ticksGolpe, 4);
    EXPECT_EQ(c.ticksGolpear, 61);
    EXPECT_EQ(Graba(c), a);
    c.Detach();
    s.Detach();
}

// The sighting, the lookout's sighting, the sighting delay and the keep-watching look keep their targets and
// countdowns.
TEST_F(GrabacionSoldado, LasMiradasAUnEnemigoVuelvenEnteras) {
    Bicho enemigo{"ENEMIGO1"};
    RegistraBichos(mundo, {&enemigo});
    Prepara("[ ]");
    s.Update();
    s.EntraAccion(33, 110);
    s.objetivoAvistado.SetBichoPos(&enemigo, PosMundo{70.0f, 1.0f, 0.0f, nullptr});
    s.ticksEsperaVista = 41, s.ticksSinEstimulo = 3;
    s.objetivoDisparo.SetBichoPos(&enemigo, PosMundo{80.0f, 2.0f, 0.0f, nullptr});
    s.ticksObjetivo = 17;
    s.objetivoMirado.SetBicho(&enemigo);
    s.ticksSeguirMirando = 50;
    s.objetivoVigia.SetBichoPos(&enemigo, PosMundo{90.0f, 3.0f, 0.0f, nullptr});
    s.ticksPerdido = 12, s.ticksAvisoArtillero = 88;
    const std::vector<uint8_t> a = Graba(s);

    CAS c;
    ASSERT_EQ(Carga(c, a), 0);
    EXPECT_EQ(c.accion, 33);
    EXPECT_EQ(c.objetivoAvistado.GetBicho(), &enemigo);
    EXPECT_FLOAT_EQ(c.objetivoAvistado.posicion.x, 70.0f);
    EXPECT_EQ(c.ticksEsperaVista, 41);
    EXPECT_EQ(c.ticksSinEstimulo, 3);
    EXPECT_EQ(c.objetivoDisparo.GetBicho(), &enemigo);
    EXPECT_FLOAT_EQ(c.objetivoDisparo.posicion.x, 80.0f);
    EXPECT_EQ(c.ticksObjetivo, 17);
    EXPECT_EQ(c.objetivoMirado.GetBicho(), &enemigo);
    EXPECT_EQ(c.ticksSeguirMirando, 50);
    EXPECT_EQ(c.objetivoVigia.GetBicho(), &enemigo);
    EXPECT_FLOAT_EQ(c.objetivoVigia.posicion.x, 90.0f);
    EXPECT_EQ(c.ticksPerdido, 12);
    EXPECT_EQ(c.ticksAvisoArtillero, 88);
    EXPECT_EQ(Graba(c), a);
    c.Detach();
}

} // namespace

TEST_F(GrabacionSoldado, UnAtadoYSuAtontamientoVuelvenEnteros) {
    Prepara(kDescripcion);
    s.Update();
    s.Mensaje(146, 77);
    s.Update();
    s.Mensaje(147, 0);
    ASSERT_EQ(s.modo, CAS::MSA_ATADO);
    s.ticksAtontado = 5, s.faseTropiezo = 3, s.bitsTropiezo = 1, s.ticksTropiezo = 9;
    s.ticksAtado = 11, s.bitsAtado = 0x9, s.armaAntesDeAtontar = 2, s.bajandoArma = 1;
    const std::vector<uint8_t> a = Graba(s);
    CAS c;
    ASSERT_EQ(Carga(c, a), 0);
    EXPECT_EQ(c.modo, CAS::MSA_ATADO);
    EXPECT_EQ(c.flags, s.flags);
    for (auto campo :
         {&CAS::ticksAtontado, &CAS::faseAtontado, &CAS::duracionAtontado, &CAS::faseTropiezo, &CAS::bitsTropiezo,
          &CAS::ticksTropiezo, &CAS::faseAtado, &CAS::bitsAtado, &CAS::ticksAtado, &CAS::armaAntesDeAtontar})
        EXPECT_EQ(c.*campo, s.*campo);
    EXPECT_EQ(c.duracionAtontado, 77);
    EXPECT_EQ(c.bajandoArma, 1);
    EXPECT_EQ(Graba(c), a);
    c.Detach();
}

// The sleeper's bed and noise, the packet of tobacco and its stage, the comrade being freed and the
// points still to search come back whole; a point count beyond the bound refuses the block.
TEST_F(GrabacionSoldado, DormilonTabacoPresoYPuntosVuelvenEnteros) {
    Bicho otro{"CAMA9"};
    RegistraBichos(mundo, {&otro});
    Prepara(kDescripcion);
    s.Update();
    RefSegura::Set(&s.cama, &otro);
    s.posRuidoDormilon = PosMundo{1, 2, 3, nullptr};
    s.ticksDormilon = 42;
    RefSegura::Set(&s.tabaco, &otro);
    s.ticksTabaco = 7, s.ticksEventoCoger = 3, s.etapaFumar = 2, s.fumaPropio = 1;
    s.preso.SetBichoPos(&otro, PosMundo{9, 8, 7, nullptr});
    s.ticksLiberar = 69, s.andandoHaciaPreso = 1, s.presoMarcado = 1;
    s.puntosZona = {PosMundo{10, 20, 0, nullptr}, PosMundo{30, 40, 0, nullptr}};
    s.puntosDeZona = 1, s.ticksBusqueda = 55;
    const std::vector<uint8_t> a = Graba(s);

    CAS c;
    ASSERT_EQ(Carga(c, a), 0);
    EXPECT_EQ(GetObjetivo<Bicho>(c.cama), &otro);
    EXPECT_EQ(c.posRuidoDormilon.z, 3.0f);
    EXPECT_EQ(c.ticksDormilon, 42);
    EXPECT_EQ(GetObjetivo<Bicho>(c.tabaco), &otro);
    EXPECT_EQ(c.ticksTabaco, 7);
    EXPECT_EQ(c.ticksEventoCoger, 3);
    EXPECT_EQ(c.etapaFumar, 2);
    EXPECT_EQ(c.fumaPropio, 1);
    EXPECT_EQ(c.preso.GetBicho(), &otro);
    EXPECT_EQ(c.preso.posicion.x, 9.0f);
    EXPECT_EQ(c.ticksLiberar, 69);
    EXPECT_EQ(c.andandoHaciaPreso, 1);
    EXPECT_EQ(c.presoMarcado, 1);
    ASSERT_EQ(c.puntosZona.size(), 2u);
    EXPECT_EQ(c.puntosZona[1].y, 40.0f);
    EXPECT_EQ(c.puntosDeZona, 1);
    EXPECT_EQ(c.ticksBusqueda, 55);
    EXPECT_EQ(Graba(c), a);
    c.Detach();

    // The count sits right after the search's countdown and flag: 65 points is beyond the bound.
    const std::vector<uint8_t> cuenta = {2, 0, 0, 0};
    auto it = std::search(a.begin(), a.end(), cuenta.begin(), cuenta.end());
    while (it != a.end() &&
           !(it - a.begin() >= 5 && a[size_t(it - a.begin()) - 1] == 1 && a[size_t(it - a.begin()) - 5] == 55))
        it = std::search(it + 1, a.end(), cuenta.begin(), cuenta.end());
    ASSERT_NE(it, a.end());
    std::vector<uint8_t> d = a;
    PonInt(d, size_t(it - a.begin()), 65);
    CAS e;
    std::string error;
    EXPECT_EQ(Carga(e, d, &error), 1);
    EXPECT_NE(error.find("zone point count"), std::string::npos) << error;
}

// The poison, the undressing with its helpers, the carrier, the last attacker and the window double
// of the last hit come back whole; a helper who went away before the save loads as none and is left
// out.
TEST_F(GrabacionSoldado, VenenoDesnudoAyudantesYPortadorVuelvenEnteros) {
    Bicho c1{"COMPANERO1"}, portador{"COMANDO"};
    RegistraBichos(mundo, {&c1, &portador});
    Prepara(kDescripcion);
    s.Update();
    s.dosisVeneno = 2, s.ticksVeneno = 33;
    s.Mensaje(149, 0);
    s.posDesnudo = PosMundo{4, 5, 6, nullptr};
    s.AddAyudante(&c1);
    {
        Bicho ido{"IDO"};
        s.AddAyudante(&ido);
    }
    s.numAvisados = 2;
    s.cadaverLlevado = 1;
    RefSegura::Set(&s.portadorCadaver, &portador);
    s.bichoCombate.SetBichoPos(&portador, PosMundo{7, 8, 9, nullptr});
    Dummy doble;
    doble.bicho = &portador;
    portador.dummy = &doble;
    doble.pos[1] = 11;
    portador.pos[2] = 12;
    s.objetivoCombate.Set(&doble);
    const std::vector<uint8_t> a = Graba(s);

    CAS c;
    ASSERT_EQ(Carga(c, a), 0);
    EXPECT_EQ(c.dosisVeneno, 2);
    EXPECT_EQ(c.ticksVeneno, 33);
    EXPECT_EQ(c.desnudo, 1);
    EXPECT_EQ(c.posDesnudo.z, 6.0f);
    ASSERT_EQ(c.ayudantes.size(), 1u);
    EXPECT_TRUE(c.EsAyudante(&c1));
    EXPECT_EQ(c.numAvisados, 2);
    EXPECT_EQ(c.cadaverLlevado, 1);
    EXPECT_EQ(GetObjetivo<Bicho>(c.portadorCadaver), &portador);
    EXPECT_EQ(c.bichoCombate.GetBicho(), &portador);
    EXPECT_EQ(c.bichoCombate.posicion.y, 8.0f);
    EXPECT_EQ(c.objetivoCombate.GetDummy(), &doble);
    EXPECT_EQ(c.objetivoCombate.pos.y, 11.0f);
    EXPECT_EQ(c.objetivoCombate.posDueno.z, 12.0f);
    c.Detach();
    // An owner who has no double any more loads as none.
    portador.dummy = nullptr;
    CAS d;
    ASSERT_EQ(Carga(d, a), 0);
    EXPECT_FALSE(d.objetivoCombate.HasDummy());
    d.Detach();
}

// A soldier down a pit trap and a body fading away come back whole, and a fresh soldier saves no
// fade (-1) rather than a zero one.
TEST_F(GrabacionSoldado, LaTrampaDeFosoYElDesvanecimientoVuelvenEnteros) {
    Bicho foso{"FOSO1"};
    RegistraBichos(mundo, {&foso});
    Prepara(kDescripcion);
    s.Update();
    {
        CAS c;
        ASSERT_EQ(Carga(c, Graba(s)), 0);
        EXPECT_EQ(c.duracionFundido, -1);
        EXPECT_EQ(c.ticksFundido, -1);
        EXPECT_EQ(c.trampa.objetivo, nullptr);
        c.Detach();
    }
    s.tiempoEnTrampaFoso = 40;
    s.CaeEnTrampaFoso(&foso, true);
    ASSERT_EQ(s.modo, CAS::MSA_TRAMPA_FOSO);
    s.Update();
    s.mascaraListasTrampa = 0x41;
    s.datosTrampa = 6;
    s.duracionFundido = 50, s.ticksFundido = 12;
    const std::vector<uint8_t> a = Graba(s);

    CAS c;
    ASSERT_EQ(Carga(c, a), 0);
    EXPECT_EQ(c.modo, CAS::MSA_TRAMPA_FOSO);
    EXPECT_EQ(c.faseTrampa, 2);
    EXPECT_EQ(c.finTrampa, 3);
    EXPECT_EQ(c.ticksTrampa, 40);
    EXPECT_EQ(c.mascaraListasTrampa, 0x41u);
    EXPECT_EQ(c.datosTrampa, 6);
    EXPECT_EQ(GetObjetivo<Bicho>(c.trampa), &foso);
    EXPECT_EQ(c.duracionFundido, 50);
    EXPECT_EQ(c.ticksFundido, 12);
    EXPECT_EQ(Graba(c), a);
    c.Detach();

    // A fade without length (as blocks from before it travelled hold) or with ticks past its
    // length loads as none.
    const struct { int32_t duracion, ticks; } malos[] = {{0, 0}, {-5, 3}, {10, 11}, {10, -2}};
    for (const auto& m : malos) {
        SCOPED_TRACE(testing::Message() << m.duracion << " " << m.ticks);
        s.duracionFundido = m.duracion, s.ticksFundido = m.ticks;
        CAS d;
        ASSERT_EQ(Carga(d, Graba(s)), 0);
        EXPECT_EQ(d.duracionFundido, -1);
        EXPECT_EQ(d.ticksFundido, -1);
        d.Detach();
    }
}

// The script's binocular watch and shot come back whole, and a parked route by its name in the
// mission's bank; a route no longer there loads as none.
TEST_F(GrabacionSoldado, LaVigiaElDisparoYLaRutaAparcadaDelScriptVuelvenEnteros) {
    Bicho blanco{"BLANCO"};
    RegistraBichos(mundo, {&blanco});
    Mision mision;
    ASSERT_EQ(mision.Load(nullptr), 0);
    mundo.mision = &mision;
    auto ruta = std::make_unique<Ruta>();
    ASSERT_EQ(ruta->Load(Nodo("[ .NOMBRE RONDA_SCRIPT .TIPO LOOP .ESCALAS ( ( IR_A_PUNTO [ .XYZ ( 1 2 0 ) ] ) ) ]")),
              0);
    Ruta* r = ruta.get();
    mision.rutas.rutas.push_back(std::move(ruta));
    Prepara(kDescripcion);
    s.Update();
    s.ticksVigia = 37, s.vigiaSinFin = 1, s.animVigia = 12, s.framesVigia = 5;
    s.posDisparoScript = PosMundo{7, 8, 9, nullptr};
    RefSegura::Set(&s.bichoDisparoScript, &blanco);
    s.rutaScript = r;
    const std::vector<uint8_t> a = Graba(s);

    CAS c;
    ASSERT_EQ(Carga(c, a), 0);
    EXPECT_EQ(c.ticksVigia, 37);
    EXPECT_EQ(c.vigiaSinFin, 1);
    EXPECT_EQ(c.animVigia, 12);
    EXPECT_EQ(c.framesVigia, 5);
    EXPECT_FLOAT_EQ(c.posDisparoScript.y, 8.0f);
    EXPECT_EQ(GetObjetivo<Bicho>(c.bichoDisparoScript), &blanco);
    EXPECT_EQ(c.rutaScript, r);
    EXPECT_EQ(Graba(c), a);
    c.Detach();

    mision.rutas.Libera();
    CAS sinRuta;
    ASSERT_EQ(Carga(sinRuta, a), 0);
    EXPECT_EQ(sinRuta.rutaScript, nullptr);
    sinRuta.Detach();
    s.Detach();
    QuitaBicho(mundo, &blanco);
    mundo.mision = nullptr;
}

// The watch from a firing post and the script's window come back whole.
TEST_F(GrabacionSoldado, LaVigilanciaDesdeUnPuestoDeTiroYLaVentanaVuelvenEnteras) {
    Prepara(kDescripcion);
    s.Update();
    s.vigilanciaSinFin = 1, s.ticksVigilancia = -4, s.ticksSubfaseVigilancia = 11, s.disparosRafaga = 3;
    s.posturaVentana = 4;
    s.ventanaScript.posicion = PosMundo{3, 4, 5, nullptr};
    const std::vector<uint8_t> a = Graba(s);
    CAS c;
    ASSERT_EQ(Carga(c, a), 0);
    EXPECT_EQ(c.posturaVentana, 4);
    EXPECT_FLOAT_EQ(c.ventanaScript.posicion.y, 4.0f);
    EXPECT_EQ(c.vigilanciaSinFin, 1);
    EXPECT_EQ(c.ticksVigilancia, -4);
    EXPECT_EQ(c.ticksSubfaseVigilancia, 11);
    EXPECT_EQ(c.disparosRafaga, 3);
    EXPECT_EQ(Graba(c), a);
    c.Detach();
    s.Detach();
}

// The predefined position taken up (by its name in the world's position bank), the compartment
// stayed in with where he goes on getting up, and the window taken up come back whole; a position
// the bank no longer holds loads as none.
TEST_F(GrabacionSoldado, LaPosicionPredefinidaElHabitaculoYLaVentanaAsomadaVuelvenEnteros) {
    Bicho camion{"CAMION9"}, ventana{"VENTANA1"};
    RegistraBichos(mundo, {&camion, &ventana});
    BancoPosiciones banco;
    ASSERT_EQ(banco.Load(Nodo("( [ .NOMBRE GARITA ] [ .NOMBRE PUERTA ] )")), 0);
    mundo.gestorNombres = &banco;
    Prepara(kDescripcion);
    s.Update();
    s.objetoEnganche = banco.FindTransfer("PUERTA");
    s.andarHastaObjeto = 1, s.posturaEnganche = 5, s.velocidadEnganche = 1.5f, s.seguirScriptEnganche = 1;
    RefSegura::Set(&s.habitaculo, &camion);
    s.posLevantarse = PosMundo{11, 12, 13, nullptr};
    s.ticksHabitaculo = 6, s.ticksHabitaculoPedidos = -1;
    RefSegura::Set(&s.ventanaAsomado, &ventana);
    const std::vector<uint8_t> a = Graba(s);

    CAS c;
    ASSERT_EQ(Carga(c, a), 0);
    EXPECT_EQ(c.objetoEnganche, banco.FindTransfer("PUERTA"));
    EXPECT_EQ(c.andarHastaObjeto, 1);
    EXPECT_EQ(c.posturaEnganche, 5);
    EXPECT_FLOAT_EQ(c.velocidadEnganche, 1.5f);
    EXPECT_EQ(c.seguirScriptEnganche, 1);
    EXPECT_EQ(GetObjetivo<Bicho>(c.habitaculo), &camion);
    EXPECT_FLOAT_EQ(c.posLevantarse.y, 12.0f);
    EXPECT_EQ(c.ticksHabitaculo, 6);
    EXPECT_EQ(c.ticksHabitaculoPedidos, -1);
    EXPECT_EQ(GetObjetivo<Bicho>(c.ventanaAsomado), &ventana);
    EXPECT_EQ(Graba(c), a);
    c.Detach();

    BancoPosiciones otro;
    ASSERT_EQ(otro.Load(Nodo("( [ .NOMBRE GARITA ] )")), 0);
    mundo.gestorNombres = &otro;
    CAS sinPuesto;
    ASSERT_EQ(Carga(sinPuesto, a), 0);
    EXPECT_EQ(sinPuesto.objetoEnganche, nullptr);
    sinPuesto.Detach();
    s.Detach();
    mundo.gestorNombres = nullptr;
    QuitaBicho(mundo, &camion);
    QuitaBicho(mundo, &ventana);
}

// An invader in a world without an invasion map waits as a ghost out of the lists he was in, blind;
// the lists he left come back with a loaded game.
TEST_F(GrabacionSoldado, UnFantasmaSinMapaDejaSusListasYLasGuarda) {
    Prepara("[ .INVASION [ .NODO_INICIAL \"N1\" ] ]");
    mundo.AddBichoAListas(&b, LISTA_SELE | LISTA_VISI | LISTA_CHOC | LISTA_EJEC, 1);
    mundo.AplicaColas();
    ASSERT_EQ(b.listasMundo, 0x4D);
    ASSERT_EQ(mundo.GetMapaInvasion(), nullptr);
    s.Update();
    mundo.AplicaColas();
    ASSERT_EQ(s.modo, CAS::MSA_FANTASMA_ESPERA);
    EXPECT_EQ(b.listasMundo, 0);
    EXPECT_EQ(s.flagsGuardados, 0x4Du);
    EXPECT_EQ(s.GetSentidos()->percibe, 0);
    EXPECT_EQ(s.escuchaSonidos, 0);
    EXPECT_FALSE(b.visibleDeseado);
    EXPECT_NE(b.flagsEstado & 0x4000000u, 0u);

    const std::vector<uint8_t> a = Graba(s);
    CAS c;
    ASSERT_EQ(Carga(c, a), 0);
    EXPECT_EQ(c.modo, CAS::MSA_FANTASMA_ESPERA);
    EXPECT_EQ(c.flagsGuardados, 0x4Du);
    EXPECT_EQ(c.GetSentidos()->percibe, 0);
    EXPECT_EQ(Graba(c), a);
    c.Detach();
}

// Fields that lie side by side in the block: the firing post's two positions and its countdown,
// the throwing point, the target point and the throw's countdown (each position 20 bytes, with no
// gap between them), and the byte that advances the script after a walk to a predefined position
// just before the firing post's without-end byte and its ticks.
TEST_F(GrabacionSoldado, LasPosicionesEmparejadasYLosBytesVecinosVanSeguidos) {
    Prepara(kDescripcion);
    s.Update();
    s.posFrancotirador = PosMundo{101.5f, 102.5f, 103.5f, nullptr};
    s.posFrancotirador2 = PosMundo{111.5f, 112.5f, 113.5f, nullptr};
    s.ticksFrancotirador = 0x0F0E0D0C;
    s.posLanzamiento = PosMundo{201.5f, 202.5f, 203.5f, nullptr};
    s.posImpactoGranada = PosMundo{211.5f, 212.5f, 213.5f, nullptr};
    s.ticksLanzamiento = 0x1F1E1D1C;
    s.seguirScriptEnganche = 1, s.vigilanciaSinFin = 0;
    s.ticksVigilancia = 0x2F2E2D2C;
    const std::vector<uint8_t> a = Graba(s);
    auto busca = [&a](const void* v, size_t n) {
        for (size_t i = 0; i + n <= a.size(); i++)
            if (std::memcmp(a.data() + i, v, n) == 0) return i;
        return a.size();
    };
    struct Caso {
        const char* nombre;
        const PosMundo& primera;
        const PosMundo& segunda;
        const int32_t& ticks;
    };
    const Caso casos[] = {
        {"firing post", s.posFrancotirador, s.posFrancotirador2, s.ticksFrancotirador},
        {"throwing point", s.posLanzamiento, s.posImpactoGranada, s.ticksLanzamiento},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const size_t primera = busca(&k.primera.x, 12);
        ASSERT_LT(primera, a.size());
        EXPECT_EQ(busca(&k.segunda.x, 12), primera + 20);
        EXPECT_EQ(busca(&k.ticks, 4), primera + 40);
    }
    const size_t ticks = busca(&s.ticksVigilancia, 4);
    ASSERT_LT(ticks, a.size());
    EXPECT_EQ(a[ticks - 2], 1);
    EXPECT_EQ(a[ticks - 1], 0);

    CAS c;
    ASSERT_EQ(Carga(c, a), 0);
    EXPECT_FLOAT_EQ(c.posFrancotirador2.y, 112.5f);
    EXPECT_FLOAT_EQ(c.posImpactoGranada.z, 213.5f);
    EXPECT_EQ(c.ticksLanzamiento, 0x1F1E1D1C);
    EXPECT_EQ(c.seguirScriptEnganche, 1);
    EXPECT_EQ(c.vigilanciaSinFin, 0);
    EXPECT_EQ(Graba(c), a);
    c.Detach();
    s.Detach();
}
