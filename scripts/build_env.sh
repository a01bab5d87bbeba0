# Sourced by the build scripts. With ccache installed, every build goes through it with the
# checkout as base directory, so a clone in any folder reuses the objects of another checkout.
# The cache itself is the machine's (ccache's own configuration says where).
if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR=$PWD
    export CCACHE_NOHASHDIR=true
    NUV_CMAKE_LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
else
    NUV_CMAKE_LAUNCHER=()
fi

# phase_start, then phase_end NAME after each phase: prints "phase NAME: N s".
phase_start() { NUV_PHASE_T0=$(date +%s); }
phase_end()
{
    local now
    now=$(date +%s)
    echo "phase $1: $((now - NUV_PHASE_T0)) s"
    NUV_PHASE_T0=$now
}
