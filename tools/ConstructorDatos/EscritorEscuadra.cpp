// The training ground: the harbour with the whole squad on its quay, each member with the user
// actions of its own speciality, and the things its moves are tried on.
#include "ConstructorDatos/EscritorEscuadra.h"
#include "ConstructorDatos/EscritorBichos.h"
#include "ConstructorDatos/EscritorBriefings.h"

#include <string>
#include <vector>

namespace {

// What every human member does: walk, crouch, pick up, pass doors and ladders, hide, fire the
// weapon in hand, heal, look and be taken.
const std::vector<std::string> kComunes = {
    "AUGoTo",
    "AUCambiarPostura",
    "AUCoger",
    "AUDispararArma",
    "AUUsarTransfer",
    "AUUsarEscala",
    "AUColarsePorTransfer",
    "AUIrPegaoAPared",
    "AUUsarVehiculo [ .PUEDE_DISPARAR 0 ]",
    "AUUsarAscensor",
    "AUEsconderse",
    "AUUsarInterruptor",
    "AUAbrirPuertaInterior",
    "AUMirarPorTransfer [ .FACHADA 1 .CANALON 0 .CALLE 1 .CABLE 0 .MIRA_ESCALA 1 "
    ".GANCHO 0 .IMPULSO 0 ]",
    "AUSaltarPorTransfer",
    "AUUsarBotiquin",
    "AUExaminar",
    "AUSoltarBicho",
    "AUDetenido",
    "AUNadar"};

std::vector<std::string> Con(std::vector<std::string> propias) {
    std::vector<std::string> l = kComunes;
    l.insert(l.end(), propias.begin(), propias.end());
    return l;
}

} // namespace

const std::vector<MiembroEscuadra>& EscuadraDemo() {
    static const std::vector<MiembroEscuadra> escuadra = {
        // The green beret: knife, climbing, carrying, lures, the parachute and a soldier's uniform.
        {"COMANDO",
         600,
         150,
         Con({"AUAcuchillar",       "AURomperCuello",     "AUAtontar",       "AUAmordazar",
              "AULlevarMuerto",     "AUTransportaObjeto", "AUEscalar",       "AUEncaramarse",
              "AUSaltarValla",      "AUTreparPared",      "AUTreparCable",   "AUSoltarEscalaEnrollable",
              "AUSaltarParacaidas", "AUEnterrarse",       "AUGolpearPared",  "AUManejarSenuelo",
              "AUPonerSenuelo",     "AULiberarChusma",    "AULanzarGranada", "AUDetectarExplosivos",
              "AUPonerseTraje"}),
         {"AUUsarMuneco"},
         true,
         true},
        // The sniper: the rifle, at a window too, lying in wait, the binoculars.
        {"FRANCOTIRADOR",
         630,
         150,
         Con({"AUDispararRifle", "AUApuntarPorTransfer", "AUApostarse", "AUPrismaticos", "AUEncaramarse",
              "AUTreparCable", "AUSaltarParacaidas"}),
         {},
         true,
         false},
        // The driver: vehicles inside and out, mounted and heavy weapons, repairs.
        {"CONDUCTOR",
         660,
         150,
         Con({"AUUsarInteriorVehiculo", "AUUsarAsientoConductor", "AUUsarAsientoArtillero", "AUUsarEscotilla",
              "AUUsarArmaEstatica", "AUDispararMetralleta", "AUBazooka", "AULanzallamas", "AUReparar",
              "AULanzarGranada"}),
         {},
         true,
         false},
        // The sapper: explosives, mines, detonators, cutting tools and traps.
        {"ARTIFICIERO",
         690,
         150,
         Con({"AUManejarExplosivos", "AUDetectarExplosivos", "AUDesactivarDetonador", "AUUsarTenazas", "AUUsarSoplete",
              "AUPonerCepo", "AUExcavarTrampaFoso", "AUTenderTrampaCable", "AUAsociarBombaATrampa", "AULanzarGranada",
              "AULanzarMolotov", "AUDispararRifleCorto"}),
         {},
         true,
         false},
        // The spy: uniforms, distracting and questioning soldiers, the syringe, telephone and radio.
        {"ESPIA",
         600,
         180,
         Con({"AUPonerseTraje", "AUDistraerAleman", "AUUsarJeringuilla", "AUInterrogar", "AUUsarTelefono",
              "AUUsarRadio", "AULanzarTabaco"}),
         {},
         true,
         false},
        // The diver: swimming and diving, the springboard, the harpoon, sea mines, the hook rope.
        {"LANCHERO",
         630,
         180,
         Con({"AUBucear", "AUTirarseDeCabeza", "AUDispararArpon", "AUDesactivarMinaMarina", "AUUsarComidaPeces",
              "AUUsarGarfio", "AULanzarCuchillo", "AUAcuchillar"}),
         {},
         true,
         true},
        // The seductress: distracting, drugging, bottles, the mirror, the dog food, her dress.
        {"RAVEVUR",
         660,
         180,
         Con({"AUDistraerAleman", "AUPonerseTraje", "AUNarcotizar", "AUUsarBotella", "AUDeslumbrar", "AUComidaPerro"}),
         {},
         true,
         false},
        // The thief: locks and safes, pushing and sticking to a soldier, the slingshot, the dog.
        {"RATERO",
         690,
         180,
         Con({"AUForzarCerradura", "AUAbrirCajaFuerte", "AUAbrirPuertaConLlave", "AUPegarseABicho", "AUEmpujar",
              "AUDispararTirachinas", "AUTreparPared", "AUTreparCable", "AUEncaramarse", "AUSilbato",
              "AULlevarTarvok"}),
         {},
         true,
         false},
        // The dog: it runs, barks and comes back to its owner.
        {"VAZIRI", 720, 180, {"AUGoTo", "AULadrarDistraer", "AUVolverDueno", "AUNadar"}, {}, false, false},
        // The strong man: the trumpet, breaking doors, acting on things and being handed over.
        {"RARUVU",
         720,
         150,
         {"AUGoTo", "AUCambiarPostura", "AUCoger", "AUUsarTransfer", "AUTocarFlauta", "AUDerribarPuerta",
          "AUActuarSobre", "AUInteractuar", "AUGolpearPared", "AUDetenido"},
         {},
         false,
         false},
    };
    return escuadra;
}

namespace {

std::string ListaAcciones(const char* clave, const std::vector<std::string>& acciones) {
    std::string t = std::string("      .") + clave + " (";
    size_t largo = t.size();
    for (const std::string& a : acciones) {
        std::string e = " ( " + a + (a.find('[') == std::string::npos ? " [ ] )" : " )");
        if (largo + e.size() > 110) {
            t += "\n       ";
            largo = 7;
        }
        t += e;
        largo += e.size();
    }
    return t + " )\n";
}

std::string ComporMiembro(const MiembroEscuadra& m) {
    return "    .COMPORTAMIENTO ( ComporUsuario [\n" + ListaAcciones("ACCIONES", m.acciones) +
           ListaAcciones("ACCIONES2", m.acciones2) +
           "      .EVENTO_AL_INTERACTUAR \"\" .EVENTO_PARA_HACERME_MANEJABLE \"\"\n"
           "      .EVENTO_ACTIVA_RATA \"\" .EVENTO_LANZA_PARACAIDAS_LLEGADA_SUELO \"\" .GESTOR_MOVIMIENTO [ ]\n"
           "      .EMPIEZA_TORTURADO 0 .EMPIEZA_ATADO 0 .EMPIEZA_NO_SELECCIONADO 0 .EMPIEZA_INTERACTUABLE 0\n"
           "      .VESTIDO_AL_INICIO 0 .SALTA_VALLAS " +
           std::string(m.saltaVallas ? "1" : "0") + " .SALTA_ACANTILADOS " + (m.saltaAcantilados ? "1" : "0") +
           " .ESCONDITEINICIAL \"\" .DUENO \"" + (std::string(m.token) == "VAZIRI" ? "RATERO" : "") + "\" ] )\n";
}

// A member who carries bodies tows them: it needs a tow list.
bool Lleva(const MiembroEscuadra& m) {
    for (const std::string& a : m.acciones)
        if (a == "AULlevarMuerto") return true;
    return false;
}

std::string DescripcionMiembro(const MiembroEscuadra& m) {
    return "  [ .TOKEN " + std::string(m.token) + " .LISTAS ( SELE VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( " +
           std::to_string(m.x) + " " + std::to_string(m.y) +
           " 0 ) ] .ANGULO 90 .BANDO ALIADO\n"
           // The driver mans the guns too.
           "    .PUEDE_CONDUCIR ( CAMION WILLIS MONTA" +
           (std::string(m.token) == "CONDUCTOR" ? " CANON" : "") +
           " ) .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
           "    .TIPOCOLISION PEATON .ZONASELECCION ( ) .OIDO Oido .USAHAB [ ] .TIPOTRAZA ALIADO\n"
           "    .MOTOR ( MotorPeaton [ .VELANGULARMAX 15 .ACELANGULAR 5 .VELMAX 5.0 .ACEL 0.1 .COMIENZAAGACHADO 0\n"
           "      .ENCARAESCALAS 1 .ATRAVIESAALAMBRADAS 0 ] )\n" +
           ComporMiembro(m) + (Lleva(m) ? "    .REMOLQUE 1\n" : "") +
           "    .COLORPUNTOLIBRETA ALIADO .CONTENEDOR 1\n"
           "    .ANIMADOR ( AnimadorHumano [ .ANIM HUMANO.ANI .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
           "      .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] ) ]\n";
}

} // namespace

std::string TextoMisionEntrenoDemo() {
    std::string t = TextoMisionComunDemo();
    // No briefing: the ground plays from its first frame.
    const std::string briefing = SeccionBriefingPuertoDemo();
    if (const size_t i = t.find(briefing); i != std::string::npos)
        t.replace(i, briefing.size(), ".BRIEFING [ .INICIAL \"\" .PREVIEW \"\" .EVENTOS ( ) ]");
    // The harbour's commando gives way to the squad, who stand in two rows west of his start.
    const std::string inicio = "  [ .TOKEN COMANDO ";
    const size_t c = t.find(inicio);
    const size_t fin = c == std::string::npos ? c : t.find("  # A soldier on foot, on the quay his round walks.\n", c);
    if (c == std::string::npos || fin == std::string::npos) return {};
    std::string squad = "  # The whole squad, each with the actions of its speciality.\n";
    for (const MiembroEscuadra& m : EscuadraDemo()) squad += DescripcionMiembro(m);
    squad += "  # A pole 150 high on the quay south of the squad, to climb and slide down.\n"
             "  [ .TOKEN POSTE1 .LISTAS ( SELE ) .POS [ .ESC PUERTO1 .XYZ ( 700 300 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
             "    .VOLCOLISION ( Cilindro [ .RADIO 4 .ALTURA 150 ] ) .ZONASELECCION ( )\n"
             "    .COMPORTAMIENTO ( ComporPoste [ .ALTURA 150 ] ) ]\n";
    t.replace(c, fin - c, squad);
    // A panel for each member after the first.
    const std::string panel = "    .ITEMS ( IT_PISTOLA_S IT_CUCHILLO_S IT_LATA_COMIDA_S ) ] )";
    const size_t p = t.find(panel);
    if (p == std::string::npos) return {};
    std::string paneles;
    for (const MiembroEscuadra& m : EscuadraDemo())
        if (std::string(m.token) != "COMANDO")
            paneles += "\n    ( MOCHILA [ .TOKEN " + std::string(m.token) +
                       " .ITEMS_BASICOS ( IT_AGACHARSE_S IT_LEVANTARSE_NORMAL_S ) .ITEMS ( ) ] )";
    t.insert(p + panel.size(), paneles);
    return ConEscenasEntreno(t);
}
