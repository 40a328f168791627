-- wrk script of scripts/bench_http_session.sh: with a file named after "--", posts its content as a form;
-- without one (an empty argument), sends plain GETs; a second argument "deflate" asks for compressed answers. The request is formatted once (keep-alive). Prints
-- "BILAN answers non-2xx bytes-per-answer" at the end.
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
end

function done(summary, latency, requests)
    local n = summary.requests
    io.write(string.format("BILAN %d %d %.1f\n", n, summary.errors.status, n > 0 and summary.bytes / n or 0))
end
