#!/usr/bin/env python3
# The commands the documents show, run as they are written: each shell block marked as an example
# (docs/formatos-pruebas.md, "Examples in the documents") runs in a fresh folder and its checks
# must hold. With --clases, every run of the game also reports the classes it made (KSTV2_CENSO),
# and the runner writes them to a file; --censo compares the classes that no run made with the
# documented list of classes never reached.
import argparse
import concurrent.futures
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

MARCA = re.compile(r"^<!--\s*(ejemplo|archivo)\b(.*)$")
FIN_MARCA = "-->"
TITULO_NO_ALCANZADAS = "Built but never reached in the game"


class Ejemplo:
    def __init__(self, doc, linea, comprobaciones, codigo, archivos):
        self.doc = doc
        self.linea = linea
        self.comprobaciones = comprobaciones
        self.codigo = codigo
        self.archivos = archivos

    def nombre(self):
        return "%s:%d" % (os.path.basename(self.doc), self.linea)

    def en_demo(self):
        return any(c.split()[:2] == ["en", "demo"] for c in self.comprobaciones)


def bloque_tras(lineas, i):
    """The code block starting at line i (fenced or indented by 4), as its lines and the next index."""
    if i < len(lineas) and lineas[i].startswith("```"):
        j = i + 1
        codigo = []
        while j < len(lineas) and not lineas[j].startswith("```"):
            codigo.append(lineas[j])
            j += 1
        return codigo, j + 1
    codigo = []
    j = i
    while j < len(lineas):
        l = lineas[j]
        if l.startswith("    "):
            codigo.append(l[4:])
        elif l.strip() == "" and j + 1 < len(lineas) and lineas[j + 1].startswith("    "):
            codigo.append("")
        else:
            break
        j += 1
    return codigo, j


def lee_documento(ruta):
    with open(ruta, encoding="utf-8") as f:
        lineas = f.read().split("\n")
    ejemplos = []
    errores = []
    archivos = {}
    i = 0
    while i < len(lineas):
        m = MARCA.match(lineas[i])
        if not m:
            i += 1
            continue
        inicio = i
        tipo = m.group(1)
        texto = [m.group(2)]
        while FIN_MARCA not in texto[-1]:
            i += 1
            if i >= len(lineas):
                errores.append("%s:%d: comment never closed" % (ruta, inicio + 1))
                return ejemplos, errores
            texto.append(lineas[i])
        texto[-1] = texto[-1][: texto[-1].index(FIN_MARCA)]
        codigo, siguiente = bloque_tras(lineas, i + 1)
        if not codigo:
            errores.append("%s:%d: no code block right after the mark" % (ruta, inicio + 1))
            i += 1
            continue
        palabras = " ".join(texto).split()
        if tipo == "archivo":
            if len(palabras) != 1:
                errores.append("%s:%d: a file block names one file" % (ruta, inicio + 1))
            else:
                archivos[palabras[0]] = "\n".join(codigo).rstrip("\n") + "\n"
        else:
            comprobaciones = [t.strip() for t in texto if t.strip()]
            ejemplos.append(Ejemplo(ruta, inicio + 1, comprobaciones, codigo, dict(archivos)))
        i = siguiente
    return ejemplos, errores


def ordenes_del_bloque(codigo):
    """The block's commands: comment lines left out, continued lines joined."""
    ordenes = []
    actual = ""
    for l in codigo:
        if not actual and (l.strip() == "" or l.lstrip().startswith("#")):
            continue
        if l.endswith("\\"):
            actual += l[:-1] + " "
            continue
        ordenes.append(actual + l)
        actual = ""
    if actual:
        ordenes.append(actual)
    return ordenes


def guion(ordenes):
    """The bash script of a block: each command but the last must leave with 0."""
    partes = ["cd \"$(dirname \"$0\")\""]
    for n, o in enumerate(ordenes):
        partes.append(o)
        if n + 1 < len(ordenes):
            partes.append("__c=$?; if [ $__c != 0 ]; then echo \"example: command %d left with $__c\" >&2; exit 199; fi"
                          % (n + 1))
    return "\n".join(partes) + "\n"


def lineas_de(ruta):
    try:
        with open(ruta, "rb") as f:
            return f.read().decode("utf-8", "replace").split("\n")
    except OSError:
        return None


def comprueba(c, dir_ejemplo, codigo_salida, salida, error):
    """None when check c holds, else what failed."""
    p = c.split(None, 2)
    clave = p[0]
    ruta = lambda nombre: os.path.join(dir_ejemplo, nombre)
    if clave == "en" and p[1:] == ["demo"]:
        return None
    if clave == "sale":
        return None if len(p) == 2 and codigo_salida == int(p[1]) else "exit code %d" % codigo_salida
    if clave in ("contiene", "falta", "coincide", "nocoincide") and len(p) == 3:
        lineas = lineas_de(ruta(p[1]))
        if lineas is None:
            return "%s was not written" % p[1]
        if clave in ("contiene", "falta"):
            hay = any(p[2] in l for l in lineas)
        else:
            hay = any(re.search(p[2], l) for l in lineas)
        if hay == (clave in ("contiene", "coincide")):
            return None
        return "%s %s" % (p[1], "has no line with it" if clave in ("contiene", "coincide") else "has a line with it")
    if clave == "orden" and len(p) == 3:
        lineas = lineas_de(ruta(p[1]))
        if lineas is None:
            return "%s was not written" % p[1]
        textos = [t.strip() for t in p[2].split("|")]
        k = 0
        for l in lineas:
            if k < len(textos) and textos[k] in l:
                k += 1
        return None if k == len(textos) else "%s lacks \"%s\" after the ones before" % (p[1], textos[k])
    if clave == "iguales" and len(p) == 3 and len(p[2].split()) == 1:
        try:
            with open(ruta(p[1]), "rb") as a, open(ruta(p[2]), "rb") as b:
                return None if a.read() == b.read() else "the two files differ"
        except OSError as e:
            return str(e)
    if clave == "mismas" and len(p) == 3:
        otra, _, palabras = p[2].partition(" ")
        a, b = lineas_de(ruta(p[1])), lineas_de(ruta(otra))
        if a is None or b is None:
            return "not written"
        primeras = set(palabras.split())
        de = lambda lineas: [l for l in lineas if l.split()[:1] and l.split()[0] in primeras]
        if not de(a):
            return "%s has no such line" % p[1]
        return None if de(a) == de(b) else "their lines differ"
    if clave == "existe" and len(p) == 2:
        return None if os.path.exists(ruta(p[1])) else "not written"
    if clave in ("salida", "error") and len(p) >= 2:
        texto = c.split(None, 1)[1]
        donde = salida if clave == "salida" else error
        return None if texto in donde else "not in the %s" % ("standard output" if clave == "salida" else "error output")
    return "unknown check"


# The game with one more switch. A drawn frame keeps the main viewer's camera in the options, which
# the next run of the mission would start from: each run gets back the options it found.
ENVOLTORIO = """#!/bin/sh
cfg="${KSTV2_OUTPUT:-.}/KSTV2.CFG"
copia="$cfg.$$"
if [ -f "$cfg" ]; then cp -p "$cfg" "$copia"; fi
"%s" "$@" %s
r=$?
if [ -f "$copia" ]; then mv -f "$copia" "$cfg"; else rm -f "$cfg"; fi
exit $r
"""


def carpeta_de(e, args, sufijo=""):
    return os.path.join(args.trabajo, re.sub(r"[^A-Za-z0-9_.-]", "_", e.nombre()) + sufijo)


def ejecuta_bloque(e, args, demo, dir_ejemplo, censo, switch=None):
    """Runs the block in a fresh dir_ejemplo: (exit code, output, errors, hung). With switch, every
    kstv2 the block starts gets it after its own switches."""
    shutil.rmtree(dir_ejemplo, ignore_errors=True)
    if e.en_demo():
        shutil.copytree(demo, dir_ejemplo, symlinks=True)
    else:
        os.makedirs(dir_ejemplo)
    for nombre, texto in e.archivos.items():
        with open(os.path.join(dir_ejemplo, nombre), "w", encoding="utf-8") as f:
            f.write(texto)
    salida_dir = os.path.join(dir_ejemplo, "OUTPUT")
    os.makedirs(salida_dir, exist_ok=True)
    entorno = {k: v for k, v in os.environ.items() if not k.startswith("KSTV2_") and not k.startswith("SDL_")}
    ruta_bin = args.bin
    if switch:
        envoltorio = os.path.join(dir_ejemplo, ".envoltorio")
        os.makedirs(envoltorio)
        guion_kstv2 = os.path.join(envoltorio, "kstv2")
        with open(guion_kstv2, "w") as f:
            f.write(ENVOLTORIO % (os.path.join(args.bin, "kstv2"), switch))
        os.chmod(guion_kstv2, 0o755)
        ruta_bin = envoltorio + os.pathsep + args.bin
    entorno.update({
        "PATH": ruta_bin + os.pathsep + entorno.get("PATH", "/usr/bin:/bin"),
        "KSTV2_OUTPUT": salida_dir,
        "KSTV2_CONFIG": os.path.join(dir_ejemplo, ".rutas.cfg"),
        "HOME": dir_ejemplo,
        "SDL_VIDEODRIVER": "dummy",
        "SDL_AUDIODRIVER": "dummy",
        "LC_ALL": "C",
        # Network games of examples running side by side each take a port pair of their own.
        "KSTV2_PUERTO_RED": str(30000 + 2 * random.randrange(5000)),
    })
    # Every run of the game in the block adds the classes it made to one file.
    censo_ruta = os.path.join(dir_ejemplo, ".censo.txt")
    if censo:
        entorno["KSTV2_CENSO"] = censo_ruta
    texto = guion(ordenes_del_bloque(e.codigo))
    script = os.path.join(dir_ejemplo, ".ejemplo.sh")
    with open(script, "w") as f:
        f.write(texto)
    inicio = time.monotonic()
    proceso = subprocess.Popen(["bash", script], cwd=dir_ejemplo, env=entorno, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, start_new_session=True)
    try:
        salida, error = proceso.communicate(timeout=args.limite)
        colgado = False
    except subprocess.TimeoutExpired:
        # A hang guard, not a measure: the example is reported and its processes go.
        os.killpg(proceso.pid, signal.SIGKILL)
        salida, error = proceso.communicate()
        colgado = True
    e.segundos = time.monotonic() - inicio
    return proceso.returncode, salida.decode("utf-8", "replace"), error.decode("utf-8", "replace"), colgado


def corre_ejemplo(e, args, demo, censo):
    dir_ejemplo = carpeta_de(e, args)
    codigo, salida, error, colgado = ejecuta_bloque(e, args, demo, dir_ejemplo, censo)
    censo_ruta = os.path.join(dir_ejemplo, ".censo.txt")
    # The checks read the block's outputs as files too.
    for nombre, texto in ((".salida", salida), (".error", error)):
        with open(os.path.join(dir_ejemplo, nombre), "w", encoding="utf-8") as f:
            f.write(texto)
    fallos = []
    if colgado:
        fallos.append("still running after %d s: stopped" % args.limite)
    else:
        if not any(c.split()[0] == "sale" for c in e.comprobaciones) and codigo != 0:
            fallos.append("exit code %d" % codigo)
        for c in e.comprobaciones:
            r = comprueba(c, dir_ejemplo, codigo, salida, error)
            if r:
                fallos.append("%s: %s" % (c, r))
    clases = set()
    for l in lineas_de(censo_ruta) or []:
        p = l.split()
        if len(p) == 3 and p[0] == "CLASE":
            clases.add((p[1], p[2]))
    if not fallos and not args.conserva:
        shutil.rmtree(dir_ejemplo, ignore_errors=True)
    return e, fallos, salida, error, clases


GRABA = re.compile(r"-GrabaPartida\s+(\S+)")


def partidas_del_bloque(e):
    """The games the block's commands save, in order, each once."""
    nombres = []
    for o in ordenes_del_bloque(e.codigo):
        for n in GRABA.findall(o):
            n = n.strip("'\"")
            if n not in nombres:
                nombres.append(n)
    return nombres


def primera_diferencia(a, b):
    """Where two saves first differ, past the block's tag and length: in the world's part or in the
    interface's ("SUPR" on)."""
    n = next((i for i in range(8, min(len(a), len(b))) if a[i] != b[i]), min(len(a), len(b)))
    interfaz = a.find(b"SUPR")
    donde = "the interface's part" if 0 <= interfaz <= n else "the world's part"
    return "first difference at byte %d of %d/%d, in %s" % (n, len(a), len(b), donde)


def corre_dibujo(e, args, demo):
    """Runs the block twice, every frame drawn and none drawn: the games it saves must be the same bytes."""
    fallos = []
    corridas = []
    segundos = 0.0
    for sufijo, switch in ((".dibujo", "-DibujaCadaFrame"), (".nodraw", "-NoDraw")):
        d = carpeta_de(e, args, sufijo)
        codigo, salida, error, colgado = ejecuta_bloque(e, args, demo, d, False, switch)
        segundos += e.segundos
        corridas.append((d, codigo, salida, error))
        if colgado:
            fallos.append("%s: still running after %d s: stopped" % (switch, args.limite))
    e.segundos = segundos
    if not fallos and corridas[0][1] != corridas[1][1]:
        fallos.append("exit code %d drawn, %d not drawn" % (corridas[0][1], corridas[1][1]))
    comparadas = 0
    for n in partidas_del_bloque(e) if not fallos else []:
        datos = []
        for d, _, _, _ in corridas:
            try:
                with open(os.path.join(d, n), "rb") as f:
                    datos.append(f.read())
            except OSError:
                datos.append(None)
        if datos[0] is None and datos[1] is None:
            continue
        if datos[0] is None or datos[1] is None:
            fallos.append("%s: saved only %s" % (n, "drawn" if datos[1] is None else "not drawn"))
        elif datos[0] != datos[1]:
            fallos.append("%s: %s" % (n, primera_diferencia(datos[0], datos[1])))
        comparadas += 1
    if not fallos and not comparadas:
        fallos.append("no game saved")
    # Each folder holds a copy of the demo: a failure is told by the lines above, not kept.
    if not args.conserva:
        for d, _, _, _ in corridas:
            shutil.rmtree(d, ignore_errors=True)
    return e, fallos, corridas[0][2] + corridas[1][2], corridas[0][3] + corridas[1][3], set()


def clases_registradas(args, trabajo):
    """Every registered class, as the data builder lists them."""
    ruta = os.path.join(trabajo, "clases.txt")
    r = subprocess.run([os.path.join(args.bin, "kstv2datos"), "clases", ruta], stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT)
    lineas = lineas_de(ruta)
    if r.returncode != 0 or lineas is None:
        sys.exit("kstv2datos clases failed (%d): %s" % (r.returncode, r.stdout.decode("utf-8", "replace")))
    return {tuple(l.split()) for l in lineas if len(l.split()) == 2}


def no_alcanzadas_documentadas(ruta):
    """The classes docs/pendiente.md lists under its heading of classes never reached."""
    r = set()
    dentro = False
    for l in lineas_de(ruta) or []:
        if l.startswith("#"):
            dentro = l.lstrip("#").strip() == TITULO_NO_ALCANZADAS
            continue
        m = re.match(r"^- `([^`]+)` `([^`]+)`", l)
        if dentro and m:
            r.add((m.group(1), m.group(2)))
    return r


def escribe_clases(ruta, clases):
    """The classes the examples made, a "REGISTRY NAME" line each."""
    os.makedirs(os.path.dirname(os.path.abspath(ruta)), exist_ok=True)
    with open(ruta, "w", encoding="utf-8") as f:
        for r, n in sorted(clases):
            f.write("%s %s\n" % (r, n))


def fichero_de_clases(carpeta, doc):
    return os.path.join(carpeta, os.path.splitext(os.path.basename(doc))[0] + ".txt")


def clases_de_documentos(carpeta, docs):
    """The classes the --clases files of the documents' runs hold; None when one is missing."""
    hechas = set()
    for d in docs:
        lineas = lineas_de(fichero_de_clases(carpeta, d))
        if lineas is None:
            print("%s: no classes file of its examples' run" % d)
            return None
        hechas |= {tuple(l.split()) for l in lineas if len(l.split()) == 2}
    return hechas


def censo(args, hechas, errores):
    """0 when the classes no example made are the ones the documented list gives."""
    if hechas is None:
        return 1
    trabajo = args.trabajo or tempfile.mkdtemp(prefix="kstv-censo-")
    os.makedirs(trabajo, exist_ok=True)
    resultado = 1 if errores else 0
    registradas = clases_registradas(args, trabajo)
    if not hechas:
        print("no report of the examples holds a CLASE line")
        resultado = 1
    no_hechas = registradas - hechas
    listadas = no_alcanzadas_documentadas(args.censo)
    sin_listar = sorted(no_hechas - listadas)
    alcanzadas = sorted(listadas & hechas)
    desconocidas = sorted(listadas - registradas)
    # A report naming a class the registries do not list means the two spell it differently.
    extranas = sorted(hechas - registradas)
    print("%d classes registered, %d made by the examples, %d never made" %
          (len(registradas), len(hechas & registradas), len(no_hechas)))
    if sin_listar or alcanzadas or desconocidas or extranas:
        resultado = 1
        print("Never made by any example but not listed under \"%s\":" % TITULO_NO_ALCANZADAS)
        for r, n in sin_listar:
            print("- `%s` `%s`" % (r, n))
        print("Listed there but made by an example:")
        for r, n in alcanzadas:
            print("- `%s` `%s`" % (r, n))
        if desconocidas:
            print("Listed there but not registered:")
            for r, n in desconocidas:
                print("- `%s` `%s`" % (r, n))
        if extranas:
            print("Made by an example but not registered:")
            for r, n in extranas:
                print("- `%s` `%s`" % (r, n))
    if not args.trabajo:
        shutil.rmtree(trabajo, ignore_errors=True)
    return resultado


def main():
    a = argparse.ArgumentParser(description=__doc__)
    a.add_argument("--bin", required=True, help="folder of kstv2 and kstv2datos")
    a.add_argument("--trabajo", help="folder for the runs (a temporary one by default)")
    a.add_argument("--jobs", type=int, default=4)
    a.add_argument("--limite", type=int, default=600, help="seconds after which a hung example is stopped")
    a.add_argument("--solo", help="only the example at DOC:LINE (several, comma-separated)")
    a.add_argument("--con", action="append", default=[],
                   help="only the examples whose commands hold this text (may be repeated)")
    a.add_argument("--conserva", action="store_true", help="keep the folders of examples that pass")
    a.add_argument("--clases", help="file to write the classes the examples' game runs made")
    a.add_argument("--censo", help="docs/pendiente.md: compare the classes no example made with its list")
    a.add_argument("--hechas", help="with --censo: the folder of the --clases files, one per document, "
                   "read instead of running the examples again")
    a.add_argument("--dibujo", action="store_true", help="run each example that saves a game twice, every frame "
                   "drawn and none drawn, and compare the games (the checks are not judged)")
    a.add_argument("--lista", action="store_true", help="list the examples and leave")
    a.add_argument("--fallan", action="store_true", help="succeed only when every example fails (the runner's own test)")
    a.add_argument("docs", nargs="+")
    args = a.parse_args()
    args.bin = os.path.abspath(args.bin)
    if args.trabajo:
        args.trabajo = os.path.abspath(args.trabajo)

    ejemplos = []
    errores = []
    for d in args.docs:
        e, err = lee_documento(d)
        ejemplos += e
        errores += err
    if args.solo:
        # A named example that is not there (its document changed) is an error, not one run fewer.
        solo = args.solo.split(",")
        nombres = {e.nombre() for e in ejemplos}
        errores += ["no example at %s" % n for n in solo if n not in nombres]
        ejemplos = [e for e in ejemplos if e.nombre() in solo]
    if args.con:
        # Each text must pick some example: a command the documents changed is an error too.
        texto = lambda e: "\n".join(e.codigo)
        errores += ["no example runs %s" % t for t in args.con if not any(t in texto(e) for e in ejemplos)]
        ejemplos = [e for e in ejemplos if any(t in texto(e) for t in args.con)]
    if args.dibujo:
        ejemplos = [e for e in ejemplos if partidas_del_bloque(e)]
    if args.lista:
        for e in ejemplos:
            print(e.nombre(), "|", "; ".join(e.comprobaciones))
        return 0
    for err in errores:
        print(err)
    if not ejemplos:
        print("no examples found")
        return 1

    if args.censo and args.hechas:
        return censo(args, clases_de_documentos(args.hechas, args.docs), bool(errores))

    if args.clases and os.path.exists(args.clases):
        os.remove(args.clases)
    temporal = None
    if not args.trabajo:
        temporal = tempfile.mkdtemp(prefix="kstv-ejemplos-")
        args.trabajo = temporal
    os.makedirs(args.trabajo, exist_ok=True)
    demo = os.path.join(args.trabajo, "demo")
    if any(e.en_demo() for e in ejemplos):
        shutil.rmtree(demo, ignore_errors=True)
        r = subprocess.run([os.path.join(args.bin, "kstv2datos"), "demo", demo])
        if r.returncode != 0:
            print("kstv2datos demo failed")
            return 1

    fallidos = 0
    hechas = set()
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        if args.dibujo:
            futuros = [pool.submit(corre_dibujo, e, args, demo) for e in ejemplos]
        else:
            futuros = [pool.submit(corre_ejemplo, e, args, demo, bool(args.censo or args.clases)) for e in ejemplos]
        for f in futuros:
            e, fallos, salida, error, clases = f.result()
            hechas |= clases
            if fallos:
                fallidos += 1
                print("FAIL %s (%.1f s; %s)" % (e.nombre(), e.segundos, "; ".join(e.comprobaciones)))
                for x in fallos:
                    print("    " + x)
                for nombre, texto in (("output", salida), ("errors", error)):
                    cola = texto.strip().split("\n")[-15:]
                    if texto.strip():
                        print("    %s:\n      %s" % (nombre, "\n      ".join(cola)))
            else:
                print("ok   %s (%.1f s)" % (e.nombre(), e.segundos))

    resultado = 1 if fallidos or errores else 0
    print("%d examples, %d failed" % (len(ejemplos), fallidos))
    if args.fallan:
        resultado = 0 if fallidos == len(ejemplos) and not errores else 1
    if args.clases:
        escribe_clases(args.clases, hechas)
    if args.censo:
        # The examples' own checks are their documents' entries; the census judges the classes alone
        # (a failed example may have made fewer).
        resultado = censo(args, hechas, bool(errores))
    if temporal and resultado == 0:
        shutil.rmtree(temporal, ignore_errors=True)
    return resultado


if __name__ == "__main__":
    sys.exit(main())
