// The barracks CUARTEL: the training ground with ESPIA carrying a syringe of three doses (for the
// soldier at the quay's north end) and, in place of the calm guard, a second light gun at the
// south-west end of the quay's strip, looking east along it, its operator seated at it.
#include "ConstructorDatos/MisionCuartel.h"

#include "ConstructorDatos/EscritorEscuadra.h"

#include <string>

namespace {

// A soldier who keeps his place (seated at the gun he is described in); his role key is given, and
// whether he carries a flashlight.
std::string SoldadoPuesto(const std::string& token, int x, int y, int angulo, const std::string& rol,
                          bool linterna = false) {
    auto clave = [&](const char* k) { return std::string(" .") + k + (rol == k ? " 1" : " 0"); };
    return "  [ .TOKEN " + token + " .LISTAS ( SELE VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( " + std::to_string(x) +
           " " + std::to_string(y) + " 0 ) ] .ANGULO " + std::to_string(angulo) +
           " .BANDO ALEMAN .VIDA 100\n"
           "    .VISTA ( VistaTriangular [ .AMPLITUD 60 .VELGIROCABEZA 2 .RECORTAR_VISTA_DUMMY_VENTANA 1 ] )\n"
           "    .MOTOR ( MotorPeaton [ ] ) .PUEDE_CONDUCIR ( MONTA_ALEMAN CANON )\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] ) .TIPOCOLISION PEATON .ZONASELECCION ( )\n"
           "    .OIDO Oido .OLFATO Olfato .USAHAB [ ] .TIPOTRAZA ALEMAN .COLORPUNTOLIBRETA ALEMAN\n"
           "    .HTIP SOLD .CONTENEDOR 1\n"
           "    .COMPORTAMIENTO ( ComporAlemanScript [\n"
           "      .VIGILADOR [ .LONG_CORTA 150 .LONG_NORMAL 400 .LONG_LARGA 401 .AMPL_CORTA 30 .AMPL_NORMAL 40\n"
           "        .AMPL_LARGA 60 .MAX_ANG_BARRIDO 0 ] .MUERTE [ ]\n"
           "      .DISPARADOR [ ] .GESTOR_MOVIMIENTO [ ]\n"
           "      .QUEDARSE_EN_EL_SITIO 1 .PUEDE_VOLVER_A_RUTA 0 .NO_ESCANEAR 1 .NO_ESCUCHA_SONIDOS 0\n"
           "      .EMPIEZA_FANTASMA 0 .ANIMACION \"AleFus.ani\" .POS_PREDEF_INICIAL \"\" .POSTURA_INICIAL NORMAL\n"
           "      .EVENTOS_RUTA ( ) .SOY_BUZO 0 .NUM_GRANADAS 0\n"
           "     " +
           clave("SOY_FRANCOTIRADOR") + clave("SOY_VIGIA") + clave("SOY_ARTILLERO") + clave("SOY_TORTURADOR") +
           "\n     " + clave("SOY_CONDUCTOR_ARMA_ESTATICA") + clave("SOY_UN_DORMILON") +
           "\n"
           "      .TENGO_LINTERNA " +
           (linterna ? "1" : "0") +
           " .TOKEN_FOCO_ASOCIADO \"\" .NO_MIRAR_AL_PERRO 0 .TOOLTIP \"\" ] )\n"
           "    .ANIMADOR ( AnimadorHumano [ .ANIM AleFus.ani .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
           "      .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] ) ]\n";
}

// West of the gun, a soldier looking west along the strip who may leave his place (for a bottle).
std::string Bebedor() {
    std::string s = SoldadoPuesto("BEBEDOR_CUARTEL", 350, 470, 180, "");
    const std::string quieto = ".QUEDARSE_EN_EL_SITIO 1";
    s.replace(s.find(quieto), quieto.size(), ".QUEDARSE_EN_EL_SITIO 0");
    return s;
}

bool Reemplaza(std::string& t, const std::string& de, const std::string& a) {
    const size_t i = t.find(de);
    if (i == std::string::npos) return false;
    t.replace(i, de.size(), a);
    return true;
}

} // namespace

std::string TextoMisionCuartelDemo() {
    std::string t = TextoMisionEntrenoDemo();
    // ESPIA's backpack holds the syringe.
    const size_t e = t.find("  [ .TOKEN ESPIA ");
    const std::string contenedor = ".CONTENEDOR 1";
    const size_t c = e == std::string::npos ? e : t.find(contenedor, e);
    if (c == std::string::npos) return {};
    t.insert(c + contenedor.size(),
             " .BICHOS (\n"
             "  [ .TOKEN JERINGUILLA_CUARTEL .POS [ .ESC PUERTO1 .XYZ ( 0 0 0 ) ] .BANDO NEUTRAL .PESOENGRAMOS 50\n"
             "    .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 ] .TRANSFERIBLEAALEMAN 1 .ZONASELECCION ( )"
             " .COLORPUNTOLIBRETA OBJETO\n"
             "    .COMPORTAMIENTO ( ComporJeringuilla [ .NUMDOSIS 3 ] ) ]\n"
             "    )");
    // The second gun: the harbour's light gun copied, on the quay's south-west end looking up it,
    // turning all round, with the plain static-weapon animator and its operator seated in it.
    const size_t g = t.find("  [ .TOKEN CANION1 ");
    const size_t f = g == std::string::npos ? g : t.find("  # An inflatable boat", g);
    if (f == std::string::npos) return {};
    std::string canion = t.substr(g, f - g);
    if (!Reemplaza(canion, ".TOKEN CANION1", ".TOKEN CANION_CUARTEL") ||
        !Reemplaza(canion, ".XYZ ( 540 60 0 ) ] .ANGULO 90", ".XYZ ( 450 470 0 ) ] .ANGULO 0") ||
        !Reemplaza(canion, "AnimadorArmaEstaticaCanion", "AnimadorArmaEstatica") ||
        !Reemplaza(canion, ".LIMITE_ANGULAR 1", ".LIMITE_ANGULAR 0") ||
        !Reemplaza(canion, ".EVENTO_AL_REVENTAR \"\" ] ) ]\n",
                   ".EVENTO_AL_REVENTAR \"\" ] )\n    .BICHOS (\n" +
                       SoldadoPuesto("OPERADOR_CUARTEL", 450, 470, 0, "SOY_CONDUCTOR_ARMA_ESTATICA") + "    ) ]\n"))
        return {};
    // The calm guard at the quay's south end gives his place to the gun's.
    const size_t q = t.find("  # A calm soldier at his post at the south end");
    const size_t r = q == std::string::npos ? q : t.find("  # A soldier at the quay's north end", q);
    if (r == std::string::npos || r > g) return {};
    t.erase(q, r - q);
    const size_t h = t.find("  # An inflatable boat");
    // West of the gun, a soldier at his post looking west along the strip, a bottle lying before him.
    t.insert(
        h,
        "  # A soldier west of the gun, looking west along the strip, and a bottle before him.\n" + Bebedor() +
            "  [ .TOKEN BOTELLA_CUARTEL .LISTAS ( SELE VISI ) .POS [ .ESC PUERTO1 .XYZ ( 280 470 0 ) ] .BANDO NEUTRAL\n"
            "    .PESOENGRAMOS 600 .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 ] .TRANSFERIBLEAALEMAN 1\n"
            "    .ZONASELECCION ( ) .COLORPUNTOLIBRETA OBJETO .COMPORTAMIENTO ( ComporBotella [ ] ) ]\n");
    t.insert(h, "  # A second light gun at the quay's south-west end, its operator at it.\n" + canion);
    return t;
}

std::string TextoMisionCuartelNocheDemo(bool linterna) {
    std::string t = TextoMisionEntrenoDemo();
    // Night on every scenario of the harbour.
    if (!Reemplaza(t, ".DATOS_LUZAMBIENTE [ .NOCTURNA 0 ]", ".DATOS_LUZAMBIENTE [ .NOCTURNA 1 ]")) return {};
    for (size_t i = 0; (i = t.find(".NOCTURNO 0", i)) != std::string::npos;) t.replace(i, 11, ".NOCTURNO 1");
    // The watchman on the quay's south part, looking up it, with or without his flashlight.
    const std::string antes = "  # A soldier on foot, on the quay his round walks.\n";
    const size_t s = t.find(antes);
    if (s == std::string::npos) return {};
    std::string vigilante = SoldadoPuesto("LINTERNA_CUARTEL", 680, 450, 270, "", linterna);
    if (!Reemplaza(vigilante, ".LONG_CORTA 150 .LONG_NORMAL 400 .LONG_LARGA 401",
                   ".LONG_CORTA 100 .LONG_NORMAL 250 .LONG_LARGA 251"))
        return {};
    t.insert(s, "  # A watchman on the quay's south part, looking up it.\n" + vigilante);
    return t;
}

std::string TextoMisionCuartelCanonDemo() {
    std::string t = TextoMisionEntrenoDemo();
    // The calm guard at the quay's south end gives his place.
    const size_t q = t.find("  # A calm soldier at his post at the south end");
    const size_t r = q == std::string::npos ? q : t.find("  # A soldier at the quay's north end", q);
    if (r == std::string::npos) return {};
    t.erase(q, r - q);
    // The harbour's light gun gets its gunner, seated at it, who fires where his lookout tells him.
    const std::string fin = "      .EVENTO_AL_REVENTAR \"\" ] ) ]\n  # An inflatable boat";
    const size_t g = t.find("  [ .TOKEN CANION1 ");
    const size_t f = g == std::string::npos ? g : t.find(fin, g);
    if (f == std::string::npos) return {};
    // The gun stands on the sand beside the squad's start; he sees no farther than its own ground,
    // the seeing being his lookout's.
    std::string artillero = SoldadoPuesto("ARTILLERO_CUARTEL", 540, 60, 90, "SOY_ARTILLERO");
    if (!Reemplaza(artillero, ".LONG_CORTA 150 .LONG_NORMAL 400 .LONG_LARGA 401",
                   ".LONG_CORTA 30 .LONG_NORMAL 60 .LONG_LARGA 61"))
        return {};
    t.insert(f + fin.size() - std::string("  # An inflatable boat").size() - 2,
             "\n    .BICHOS (\n" + artillero + "    )");
    // The lookout at the west end of the quay's southern strip, looking east along it: his long
    // sight reaches the quay's south end, where he calls the gun's fire on the quay's zone.
    std::string vigia = SoldadoPuesto("VIGIA_CUARTEL", 200, 470, 0, "SOY_VIGIA");
    if (!Reemplaza(vigia, ".LONG_CORTA 150 .LONG_NORMAL 400 .LONG_LARGA 401 .AMPL_CORTA 30 .AMPL_NORMAL 40",
                   ".LONG_CORTA 150 .LONG_NORMAL 600 .LONG_LARGA 601 .AMPL_CORTA 20 .AMPL_NORMAL 20") ||
        !Reemplaza(vigia, ".SOY_VIGIA 1",
                   ".SOY_VIGIA 1 .ARTILLERO ARTILLERO_CUARTEL .ZONA_DISPARO_CANON MUELLE\n"
                   "      .VISTA_ESPECIAL_ANG_DEG 15 .VISTA_ESPECIAL_DISTANCIA 1000 .VISTA_ESPECIAL_ANG_DEG_BARRIDO 0\n"
                   "      .VISTA_ESPECIAL_ANG_DEG_VELOCIDAD_BARRIDO 45\n     "))
        return {};
    // A sniper who may leave his place, on the strip east of the lookout, looking west: his rifle is
    // named by his figure.
    std::string francotirador = SoldadoPuesto("FRANCOTIRADOR_CUARTEL", 300, 470, 180, "SOY_FRANCOTIRADOR");
    if (!Reemplaza(francotirador, ".QUEDARSE_EN_EL_SITIO 1", ".QUEDARSE_EN_EL_SITIO 0") ||
        !Reemplaza(francotirador, "\"AleFus.ani\"", "\"AleFrancot.ani\""))
        return {};
    const size_t h = t.find("  # An inflatable boat");
    t.insert(h, "  # A lookout at the west end of the quay's southern strip, looking east along it.\n" + vigia +
                    "  # A sniper east of him, looking west.\n" + francotirador);
    return t;
}

std::string TextoMisionCuartelSenueloDemo() {
    std::string t = TextoMisionEntrenoDemo();
    // A soldier on the quay's south part looking up it (sight 150, short of the squad), who may leave
    // his place; before him, on the quay, a decoy and, beside the squad, its remote.
    std::string soldado = SoldadoPuesto("PATADA_CUARTEL", 430, 470, 0, "");
    if (!Reemplaza(soldado, ".QUEDARSE_EN_EL_SITIO 1", ".QUEDARSE_EN_EL_SITIO 0") ||
        !Reemplaza(soldado, ".LONG_CORTA 150 .LONG_NORMAL 400 .LONG_LARGA 401",
                   ".LONG_CORTA 60 .LONG_NORMAL 150 .LONG_LARGA 151"))
        return {};
    const std::string antes = "  # A soldier on foot, on the quay his round walks.\n";
    const size_t s = t.find(antes);
    if (s == std::string::npos) return {};
    t.insert(
        s,
        "  # A soldier on the quay's south part, looking up it, and a decoy before him with its remote.\n" + soldado +
            "  [ .TOKEN SENUELO_CUARTEL .LISTAS ( SELE VISI ) .POS [ .ESC PUERTO1 .XYZ ( 530 470 0 ) ] .BANDO NEUTRAL\n"
            "    .PESOENGRAMOS 1000 .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 ] .TRANSFERIBLEAALEMAN 0\n"
            "    .ZONASELECCION ( ) .COLORPUNTOLIBRETA OBJETO .COMPORTAMIENTO ( ComporSenuelo [ ] ) ]\n"
            "  [ .TOKEN ACTIVADOR_CUARTEL .LISTAS ( SELE VISI ) .POS [ .ESC PUERTO1 .XYZ ( 560 180 0 ) ] .BANDO "
            "NEUTRAL\n"
            "    .PESOENGRAMOS 200 .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 ] .TRANSFERIBLEAALEMAN 0\n"
            "    .ZONASELECCION ( ) .COLORPUNTOLIBRETA OBJETO\n"
            "    .COMPORTAMIENTO ( ComporActivador [ .TOKEN_SENUELO SENUELO_CUARTEL ] ) ]\n");
    return t;
}

std::string TextoSoldadoCuartelDemo(const std::string& token, int x, int y, int angulo, const std::string& rol) {
    return SoldadoPuesto(token, x, y, angulo, rol);
}
