-- wrk script of scripts/bench_http_session.sh. Arguments after "--":
--   1. a file whose content is posted as a form, or an empty argument: plain GETs;
--   2. "deflate" to ask for compressed answers, or an empty argument.
-- With the environment variable TV_APPELS_NUMEROTES naming a folder, the calls are numbered: thread i
-- (from 0; run wrk with one connection per thread) reads <folder>/<i>.txt, whose first line is its session's
-- form up to "numeroordrecommunication=" and each following line the next coded order number of that
-- session; every request is that form followed by the next number, since the server refuses a call whose
-- number it has already seen. Without it the request is formatted once.
-- Keep-alive. Prints "BILAN answers non-2xx bytes-per-answer" at the end.
local prochain = 0

function setup(thread)
    thread:set("numero_thread", prochain)
    prochain = prochain + 1
end

local dossier = os.getenv("TV_APPELS_NUMEROTES")
if dossier == "" then dossier = nil end
local debut, numeros, rang = nil, nil, 0

function init(args)
    wrk.headers["Connection"] = "keep-alive"
    -- As a browser asks (the server deflates its answers when its setting allows it).
    if args[2] == "deflate" then wrk.headers["Accept-Encoding"] = "gzip, deflate" end
    if args[1] ~= nil and args[1] ~= "" then
        local f = assert(io.open(args[1], "rb"))
        wrk.method = "POST"
        wrk.body = f:read("*a")
        f:close()
        wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
    end
    if dossier ~= nil then
        wrk.method = "POST"
        wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
        local f = assert(io.open(dossier .. "/" .. numero_thread .. ".txt", "rb"))
        debut = f:read("*l")
        numeros = {}
        for ligne in f:lines() do numeros[#numeros + 1] = ligne end
        f:close()
    end
end

if dossier ~= nil then
    function request()
        rang = rang + 1
        -- Past the last number the calls are refused (empty answers): the script sizes the files for the run.
        return wrk.format(nil, nil, nil, debut .. (numeros[rang] or ""))
    end
end

function done(summary, latency, requests)
    local n = summary.requests
    io.write(string.format("BILAN %d %d %.1f\n", n, summary.errors.status, n > 0 and summary.bytes / n or 0))
end
